// The reader shared by the parameter and event tables: CSV files read one byte at a time
// into fixed tables of ints.
#pragma once

// Reads the table file at path into table (rows × columns ints, row-major), from row 0.
// Two header lines are skipped; "," and ";" (and "~" when tildeSeparates) store a value; "-"
// makes the value negative; double quotes are ignored; a line break starts the next row
// without resetting the value; once a row is full the rest of its line is skipped. Rows the
// file does not reach keep what they held. A value too large for an int saturates. Returns
// false when the file cannot be opened; the table is then untouched.
bool LoadTableFile(const char* path, int* table, int rows, int columns, bool tildeSeparates);

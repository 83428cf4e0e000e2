// The reader shared by the parameter and event tables: CSV files read one byte at a time
// into fixed tables of ints.
#pragma once

#include <cstdint>

// Reads the table file at path into table (rows × columns ints, row-major), from row 0.
// Two header lines are skipped; "," and ";" (and "~" when tildeSeparates) store a value; "-"
// makes the value negative; double quotes are ignored; a line break starts the next row
// without resetting the value; once a row is full the rest of its line is skipped. Rows the
// file does not reach keep what they held. A value too large for an int saturates. Returns
// false when the file cannot be opened; the table is then untouched.
bool LoadTableFile(const char* path, int* table, int rows, int columns, bool tildeSeparates);

// The same reading one byte at a time, for a checker that follows what each byte does.
struct TableReader {
    int* table;
    int rows;
    int columns;
    bool tildeSeparates;
    int headerLines; // line feeds still to skip before the first row
    bool restOfRow;  // a full row's line is being skipped
    int row;
    int column;
    int64_t value; // wider than an int so that the last digit cannot overflow
    int sign;
};

// What a byte did.
enum class TableByte {
    Skipped,   // in a header line or the rest of a full row
    Digit,     // added to the value as a digit, whatever byte it was
    Minus,     // made the value negative
    Quote,     // ignored
    Stored,    // stored the value in the row
    RowFull,   // stored the row's last value
    LineBreak, // started the next row
};

TableReader StartTableReader(int* table, int rows, int columns, bool tildeSeparates);
// Takes one byte of the file; call while TableReaderDone is false.
TableByte ReadTableByte(TableReader& reader, int c);
// Whether every row has begun: the reading stops.
bool TableReaderDone(const TableReader& reader);

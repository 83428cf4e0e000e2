/*
 * Parses CSV table files one byte at a time. StartTableReader sets up a state that skips two
 * header lines. ReadTableByte advances that state by one byte and reports what the byte did.
 * LoadTableFile feeds the file through it until every row has begun or the file ends. Values are
 * accumulated in 64 bits and saturated to int both when digits are added and when stored.
 */
#include "rules/table_file.h"

#include <climits>

#include "kit/kit.h"

namespace {

int Saturate(int64_t value) {
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

TableReader StartTableReader(int* table, int rows, int columns, bool tildeSeparates) {
    return TableReader{table, rows, columns, tildeSeparates, 2, false, 0, 0, 0, 1};
}

TableByte ReadTableByte(TableReader& r, int c) {
    // Inside a header line or a full row's tail only a line feed matters; a lone carriage return
    // stays skipped.
    if (r.headerLines > 0 || r.restOfRow) {
        if (c != '\n')
            return TableByte::Skipped;
        // The line feed that ends the rest of a full row starts the next row.
        if (r.headerLines > 0)
            r.headerLines--;
        r.restOfRow = false;
        return TableByte::Skipped;
    }
    if (c == ',' || c == ';' || (r.tildeSeparates && c == '~')) {
        // For example, the bytes '-', '1', '2', ',' store -12.
        r.table[r.row * r.columns + r.column] = Saturate(r.sign * r.value);
        r.column++;
        r.value = 0;
        r.sign = 1;
        if (r.column < r.columns)
            return TableByte::Stored;
        // The rest of a full row is a comment.
        r.restOfRow = true;
        // A full row moves on to the next row at once, so the line feed ending its tail only
        // clears restOfRow.
        r.row++;
        r.column = 0;
        return TableByte::RowFull;
    }
    if (c == '-') {
        r.sign = -1;
        return TableByte::Minus;
    }
    if (c == '"')
        return TableByte::Quote;
    if (c == '\n' || c == '\r') {
        // '\r' and '\n' each advance a row. A CR LF ending on a line that is not being skipped
        // therefore begins two rows.
        r.row++;
        r.column = 0;
        return TableByte::LineBreak;
    }
    // Any other byte counts as a digit, as the files were always read.
    r.value = Saturate(r.value * 10 + (c - '0'));
    return TableByte::Digit;
}

bool TableReaderDone(const TableReader& r) {
    return r.row >= r.rows;
}

bool LoadTableFile(const char* path, int* table, int rows, int columns, bool tildeSeparates) {
    const int file = OpenDataFile(path);
    if (file == 0)
        return false;
    TableReader reader = StartTableReader(table, rows, columns, tildeSeparates);
    while (!TableReaderDone(reader)) {
        const int c = ReadDataChar(file);
        // End of file stops the read early. Rows not reached keep their values, and the load still
        // returns true.
        if (c == -1)
            break;
        ReadTableByte(reader, c);
    }
    CloseDataFile(file);
    return true;
}

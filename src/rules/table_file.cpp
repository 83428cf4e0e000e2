#include "rules/table_file.h"

#include <climits>
#include <cstdint>

#include "frame/platform/kit.h"

namespace {

int Saturate(int64_t value) {
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Skips to the end of the line; false at the end of the file.
bool SkipLine(int file) {
    for (;;) {
        const int c = ReadDataChar(file);
        if (c == -1)
            return false;
        if (c == '\n')
            return true;
    }
}

} // namespace

bool LoadTableFile(const char* path, int* table, int rows, int columns, bool tildeSeparates) {
    const int file = OpenDataFile(path);
    if (file == 0)
        return false;
    if (!SkipLine(file) || !SkipLine(file)) {
        CloseDataFile(file);
        return true;
    }
    int row = 0;
    int column = 0;
    // Kept wider than an int so that the last digit cannot overflow before it saturates.
    int64_t value = 0;
    int sign = 1;
    while (row < rows) {
        const int c = ReadDataChar(file);
        if (c == -1)
            break;
        if (c == ',' || c == ';' || (tildeSeparates && c == '~')) {
            table[row * columns + column] = Saturate(sign * value);
            column++;
            value = 0;
            sign = 1;
            if (column == columns) {
                // The rest of a full row is a comment; its line feed starts the next row.
                if (!SkipLine(file))
                    break;
                row++;
                column = 0;
            }
        } else if (c == '-') {
            sign = -1;
        } else if (c == '"') {
            continue;
        } else if (c == '\n' || c == '\r') {
            row++;
            column = 0;
        } else {
            // Any other byte counts as a digit, as the files were always read.
            value = Saturate(value * 10 + (c - '0'));
        }
    }
    CloseDataFile(file);
    return true;
}

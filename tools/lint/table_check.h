// The parameter and event tables: each line read with the game's own byte reader, and the
// lines it would misread reported.
#pragma once

#include <vector>

#include "findings.h"

struct TableFacts {
    int columns;
    std::vector<int> cells;    // rows × columns, as the game loads them over an empty table
    std::vector<int> rowLines; // the file line of each row; 0 for rows the file leaves empty
    bool misread;              // a mistake spoils the whole file (its encoding, tabs, ranges)
    const int* Row(int row) const { return &cells[static_cast<size_t>(row) * columns]; }
};

// Reads the table file at path into facts; false (reported) when it cannot be opened. A
// mistake that spoils the whole file is reported once, and then its lines are not.
bool CheckTable(Findings& findings, const char* path, int rows, int columns, bool tildeSeparates,
                TableFacts* facts);

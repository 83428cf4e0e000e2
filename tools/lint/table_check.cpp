/*
 * Reads a parameter or event table with the game's own byte reader and reports, line by line, what
 * the game would misread. CheckTable zeroes facts, reports file-wide problems first, and when
 * there are any sends the per-line findings to a discarded Findings so the one message stands
 * alone. Each byte goes through ReadTableByte, whose answer updates the current Line; a line feed
 * hands the Line to EndLine and starts a fresh one. Once the reader has filled every row, anything
 * but line breaks is reported once and reading stops.
 */
#include "table_check.h"

#include <climits>
#include <string>

#include "kit/base/sjis.h"
#include "kit/files.h"
#include "kit/kit.h"
#include "rules/table_file.h"
#include "text_file.h"

namespace {

// What one line of the file did.
struct Line {
    int number;
    // True while the reader still counts header lines; EndLine checks such a line only for its
    // Shift-JIS encoding.
    bool header;
    std::string bytes;  // without its line feed
    int values;         // stored in this line
    bool digitsPending; // digits read since the last stored value
    bool full;          // the row was filled on this line
    bool badDigit;
    bool outOfRange;
};

const char* Separators(bool tildeSeparates) {
    return tildeSeparates ? "\",\", \";\" or \"~\"" : "\",\" or \";\"";
}

bool ValidShiftJis(const std::string& text) {
    const int length = static_cast<int>(text.size());
    for (int pos = 0; pos < length;)
        if (DecodeCp932Char(text.data(), length, &pos) == 0xFFFD)
            return false;
    return true;
}

void EndLine(Findings& f, const char* path, const Line& line, int columns, bool tilde) {
    std::string bytes = line.bytes;
    // Carriage returns of CRLF lines are dropped so that "\r\n" counts as an empty line and a '\r'
    // is never taken for comment text.
    while (!bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    if (!ValidShiftJis(bytes))
        Report(f, path, line.number, "text is not valid Shift-JIS");
    if (line.header)
        return;
    // A comment after a short row: its bytes are read as the digits of the next value.
    const size_t lastSeparator = bytes.find_last_of(tilde ? ",;~" : ",;");
    const std::string tail =
        bytes.substr(lastSeparator == std::string::npos ? 0 : lastSeparator + 1);
    // The tail is the text after the last separator: with 3 columns, "1,2,memo" stored 2 values
    // and leaves "memo", whose letters mark a comment. Digits, minus signs, spaces and quotes
    // there are not counted as comment text.
    if (line.badDigit && !line.full && line.values > 0 &&
        tail.find_first_not_of("0123456789- \"") != std::string::npos) {
        Report(f, path, line.number,
               std::to_string(line.values) + " of " + std::to_string(columns) +
                   " values, then the text " + Quoted(tail) +
                   ", which the game reads as digits of the next value: a comment may only "
                   "follow a full row; give all " +
                   std::to_string(columns) + " values first, each followed by " +
                   Separators(tilde));
        // The comment message covers the bad digits, so they are not reported a second time.
        return;
    }
    if (line.badDigit)
        Report(f, path, line.number, "a value has bytes that are not digits (read as digits)");
    if (line.outOfRange)
        Report(f, path, line.number, "a number is out of range");
    // Bytes after a full row are its comment, so a full line is never called short.
    if (line.full)
        return;
    if (bytes.empty())
        Report(f, path, line.number, "empty line: the game reads it as a row");
    else if (line.digitsPending)
        Report(f, path, line.number,
               std::string("the last value has no ") + Separators(tilde) +
                   " after it: its digits run into the next row");
    else
        Report(f, path, line.number,
               std::to_string(line.values) + " of " + std::to_string(columns) +
                   " values, each followed by " + Separators(tilde));
}

} // namespace

bool CheckTable(Findings& outer, const char* path, int rows, int columns, bool tilde,
                TableFacts* facts) {
    facts->columns = columns;
    facts->misread = false;
    // Cells start at zero because the game loads the file over an empty table; rowLines stays 0
    // for rows the file never reaches.
    facts->cells.assign(static_cast<size_t>(rows) * columns, 0);
    facts->rowLines.assign(rows, 0);
    const int file = OpenDataFile(path);
    if (file == 0) {
        Report(outer, path, 0, "cannot be read (the game stops)");
        return false;
    }
    std::vector<unsigned char> raw;
    // The whole file is read a second time, separately, for the file-wide scan.
    ReadContentFile(path, &raw, TextFileCap);
    facts->misread =
        ReportFileWide(outer, path, TableFileProblems(std::string(raw.begin(), raw.end()), tilde));
    // The lines of a misread file would each report what the one message says.
    Findings ignored;
    Findings& f = facts->misread ? ignored : outer;
    TableReader reader = StartTableReader(facts->cells.data(), rows, columns, tilde);
    Line line{1, true, "", 0, false, false, false, false};
    for (;;) {
        const int c = ReadDataChar(file);
        if (c == -1)
            break;
        // After the last row, line breaks still advance the line count; '\r' does not, so CRLF
        // files count each line once.
        if (TableReaderDone(reader)) {
            if (c != '\n' && c != '\r') {
                Report(f, path, line.number,
                       "not read: the table holds " + std::to_string(rows) + " rows");
                break;
            }
            line.number += c == '\n';
            continue;
        }
        // The row is taken before the byte is read, since the byte that fills a row moves the
        // reader on.
        const int row = reader.row;
        const TableByte what = ReadTableByte(reader, c);
        // The bytes after a full row (its comment and line feed) belong to no row: the
        // next row begins on the line after.
        if (what != TableByte::Skipped && facts->rowLines[row] == 0)
            facts->rowLines[row] = line.number;
        switch (what) {
        case TableByte::Digit:
            line.digitsPending = true;
            line.badDigit = line.badDigit || c < '0' || c > '9';
            break;
        case TableByte::Stored:
        case TableByte::RowFull: {
            line.values++;
            line.digitsPending = false;
            // After a Stored byte the reader's column is one past the value: with 4 columns,
            // storing the second value leaves column 2, so column 1 is read. RowFull always means
            // the last column.
            const int column = what == TableByte::RowFull ? columns - 1 : reader.column - 1;
            const int value = facts->cells[static_cast<size_t>(row) * columns + column];
            // A stored INT_MAX or INT_MIN is reported as out of range.
            line.outOfRange = line.outOfRange || value == INT_MAX || value == INT_MIN;
            line.full = line.full || what == TableByte::RowFull;
            break;
        }
        case TableByte::Skipped:
        case TableByte::Minus:
        case TableByte::Quote:
        case TableByte::LineBreak:
            break;
        }
        if (c != '\n') {
            line.bytes += static_cast<char>(c);
            continue;
        }
        EndLine(f, path, line, columns, tilde);
        // The next line is a header line while the reader still has header lines left.
        line = Line{line.number + 1, reader.headerLines > 0, "", 0, false, false, false, false};
    }
    CloseDataFile(file);
    // A last line without a line feed is checked too.
    if (!line.bytes.empty())
        EndLine(f, path, line, columns, tilde);
    if (reader.headerLines > 0)
        Report(f, path, 0, "has fewer than two header lines");
    // True even when findings were reported; false only when the file cannot be opened.
    return true;
}

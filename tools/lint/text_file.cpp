/*
 * Finds the mistakes that spoil a whole text file and reports each once, at the line where it
 * first shows. EncodingProblems looks for a UTF-8 byte-order mark, then for text whose every byte
 * above 127 forms UTF-8. TableFileProblems adds the first tab and the first digit-minus-digit
 * range past the two header lines. ReportFileWide reports them and returns whether there were any,
 * which CheckTable uses to silence the per-line findings.
 */
#include "text_file.h"

namespace {

// The length of the UTF-8 sequence at pos, or 0 when the bytes there are not one.
int Utf8Sequence(const std::string& bytes, size_t pos) {
    const unsigned char lead = static_cast<unsigned char>(bytes[pos]);
    // Leads 0x80 to 0xC1 give 0, so a stray continuation byte or an overlong two-byte lead is not
    // a sequence.
    const int length = lead >= 0xF0 && lead <= 0xF4   ? 4
                       : lead >= 0xE0                 ? 3
                       : lead >= 0xC2 && lead <= 0xDF ? 2
                                                      : 0;
    // A sequence cut off by the end of the text is not one.
    if (length == 0 || pos + length > bytes.size())
        return 0;
    // Each following byte must have the form 10xxxxxx.
    for (int i = 1; i < length; i++)
        if ((static_cast<unsigned char>(bytes[pos + i]) & 0xC0) != 0x80)
            return 0;
    return length;
}

// The first line holding a byte of three- or four-byte UTF-8 (Japanese text) when every byte
// above 127 is well-formed UTF-8; 0 otherwise. Shift-JIS text hardly ever reads so.
int FirstUtf8Line(const std::string& bytes) {
    int line = 1, first = 0;
    for (size_t pos = 0; pos < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[pos]);
        if (c < 0x80) {
            line += c == '\n';
            pos++;
            continue;
        }
        const int length = Utf8Sequence(bytes, pos);
        // One malformed byte means the file is not UTF-8 at all, so 0 is returned even when a
        // Japanese line was already seen.
        if (length == 0)
            return 0;
        // Two-byte sequences alone do not mark the file as UTF-8.
        if (length >= 3 && first == 0)
            first = line;
        pos += length;
    }
    return first;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::vector<FileWideProblem> EncodingProblems(const std::string& bytes) {
    static const char shiftJis[] =
        "; the game reads Shift-JIS (CP932): save the file as Shift-JIS, "
        "without a byte-order mark";
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return {{1, std::string("the file is UTF-8 with a byte-order mark") + shiftJis}};
    if (const int line = FirstUtf8Line(bytes))
        return {{line, std::string("the file is UTF-8") + shiftJis}};
    return {};
}

std::vector<FileWideProblem> TableFileProblems(const std::string& bytes, bool tildeSeparates) {
    std::vector<FileWideProblem> problems = EncodingProblems(bytes);
    int line = 1, tabLine = 0, rangeLine = 0;
    std::string range;
    for (size_t pos = 0; pos < bytes.size(); pos++) {
        const char c = bytes[pos];
        if (c == '\n') {
            line++;
            continue;
        }
        // The two header lines are the author's own.
        if (line <= 2)
            continue;
        // Only the first tab is kept; the one message speaks for the file.
        if (c == '\t' && tabLine == 0)
            tabLine = line;
        // A minus between two digits reads as a range: in "10-25" the scan widens over the digits
        // on each side, range becomes "10-25" and the fix "10,25", or "10~25" when '~' separates.
        if (c == '-' && rangeLine == 0 && pos > 0 && IsDigit(bytes[pos - 1]) &&
            pos + 1 < bytes.size() && IsDigit(bytes[pos + 1])) {
            rangeLine = line;
            size_t from = pos, to = pos + 1;
            while (from > 0 && IsDigit(bytes[from - 1]))
                from--;
            while (to < bytes.size() && IsDigit(bytes[to]))
                to++;
            range = bytes.substr(from, to - from);
        }
    }
    if (tabLine != 0)
        problems.push_back({tabLine, "values are separated by tabs, which the game reads as "
                                     "digits: separate them with \",\""});
    if (rangeLine != 0) {
        std::string fixed = range;
        // Only digits surround the minus, so range holds exactly one '-' to replace.
        fixed[fixed.find('-')] = tildeSeparates ? '~' : ',';
        problems.push_back(
            {rangeLine,
             "a range is written \"" + range +
                 "\": the game reads \"-\" as a minus sign "
                 "and the two numbers as one value; write \"" +
                 fixed + "\"" +
                 (tildeSeparates
                      ? " (or \"" + std::string(range).replace(range.find('-'), 1, ",") + "\")"
                      : std::string())});
    }
    return problems;
}

bool ReportFileWide(Findings& findings, const std::string& path,
                    const std::vector<FileWideProblem>& problems) {
    for (const FileWideProblem& p : problems)
        Report(findings, path, p.line, p.message + " (reported once for the whole file)");
    return !problems.empty();
}

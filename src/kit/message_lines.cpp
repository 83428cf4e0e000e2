/*
 * Wraps message-box text by character count rather than by pixels. BreakMessageLines cuts the text
 * at each newline and keeps the newlines, and BreakLine fills each piece word by word. Characters
 * counts UTF-8 characters by skipping continuation bytes, so a Japanese character counts as one.
 */
#include "kit/message_lines.h"

namespace {

size_t Characters(const std::string& utf8) {
    size_t count = 0;
    for (char byte : utf8)
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return count;
}

// One line of the text, its words filled greedily into lines of at most width characters.
void BreakLine(const std::string& line, size_t width, std::string* out) {
    std::string current;
    size_t currentCount = 0;
    bool first = true;
    size_t start = 0;
    while (true) {
        const size_t space = line.find(' ', start);
        const std::string word =
            line.substr(start, space == std::string::npos ? space : space - start);
        const size_t count = Characters(word);
        // The first word is placed even when it is longer than width, so an overlong word stands
        // whole on its own line. With width 10, "aaaa bbbb cccc" gives "aaaa bbbb" (9 characters)
        // and then "cccc".
        if (first) {
            current = word;
            currentCount = count;
            first = false;
        } else if (currentCount + 1 + count <= width) {
            current += ' ' + word;
            currentCount += 1 + count;
        } else {
            *out += current + '\n';
            current = word;
            currentCount = count;
        }
        if (space == std::string::npos)
            break;
        start = space + 1;
    }
    *out += current;
}

} // namespace

std::string BreakMessageLines(const std::string& text, size_t width) {
    std::string out;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        BreakLine(text.substr(start, end == std::string::npos ? end : end - start), width, &out);
        if (end == std::string::npos)
            return out;
        out += '\n';
        start = end + 1;
    }
}

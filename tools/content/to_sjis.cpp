// funyamo-sjis: converts a UTF-8 text source of the sample game into Shift-JIS (code page 932),
// the encoding of every text the game reads.
//   funyamo-sjis INPUT OUTPUT
// A character that code page 932 cannot hold is reported with the input's name and line, and
// no output is written, so the build stops there.
#include "files.h"

#include <cerrno>
#include <cstdio>
#include <iconv.h>
#include <string>
#include <vector>

namespace {

// The code point of the UTF-8 sequence at text, for the error message.
unsigned long CodePoint(const char* text, size_t left) {
    unsigned char first = text[0];
    int extra = first >= 0xf0 ? 3 : first >= 0xe0 ? 2 : first >= 0xc0 ? 1 : 0;
    unsigned long value = extra ? first & (0x3f >> extra) : first;
    for (int i = 1; i <= extra && static_cast<size_t>(i) < left; ++i) {
        value = (value << 6) | (text[i] & 0x3f);
    }
    return value;
}

// Converts one line; false (after reporting) when some character cannot be converted.
bool ConvertLine(iconv_t converter, const std::string& line, const char* name, int lineNumber,
                 std::vector<unsigned char>& out) {
    bool ok = true;
    char* in = const_cast<char*>(line.data());
    size_t inLeft = line.size();
    while (inLeft > 0) {
        char buffer[1024];
        char* to = buffer;
        size_t toLeft = sizeof buffer;
        size_t result = iconv(converter, &in, &inLeft, &to, &toLeft);
        out.insert(out.end(), buffer, to);
        if (result != static_cast<size_t>(-1) || errno == E2BIG) {
            continue;
        }
        if (errno == EILSEQ) {
            std::fprintf(stderr, "%s:%d: U+%04lX cannot be written in Shift-JIS\n", name,
                         lineNumber, CodePoint(in, inLeft));
        } else {
            std::fprintf(stderr, "%s:%d: the line is not valid UTF-8\n", name, lineNumber);
        }
        ok = false;
        // Skip the whole UTF-8 sequence and carry on, to report every bad character at once.
        do {
            ++in;
            --inLeft;
        } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xc0) == 0x80);
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: funyamo-sjis INPUT OUTPUT\n");
        return 2;
    }
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(argv[1], bytes)) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
        return 1;
    }
    std::string text(bytes.begin(), bytes.end());
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text.erase(0, 3);
    }
    iconv_t converter = iconv_open("CP932", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "funyamo-sjis: this system's iconv has no CP932\n");
        return 1;
    }
    std::vector<unsigned char> out;
    bool ok = true;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        ok = ConvertLine(converter, text.substr(start, end - start), argv[1], ++lineNumber, out) &&
             ok;
        start = end;
    }
    iconv_close(converter);
    if (!ok) {
        return 1;
    }
    return WriteFileIfChanged(argv[2], out) < 0 ? 1 : 0;
}

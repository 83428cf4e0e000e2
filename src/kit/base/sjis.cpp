/*
 * Converts between code page 932 and Unicode. Decoding goes through a table of every one- and
 * two-byte code, which is filled on the first decode by asking iconv for each code in turn.
 * Encoding streams the whole string through iconv instead. UpperCaseName folds ASCII letters for
 * name matching and, in Shift-JIS mode, leaves each double-byte character whole.
 */
#include "kit/base/sjis.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "kit/base/little_endian.h"

namespace {

// Code point of every one- and two-byte code of page 932; 0 where the code holds nothing.
std::array<unsigned, 65536> cp932ToUnicode;
// Set when the build starts, so a missing converter leaves the ASCII-only table and is not tried
// again.
bool tableBuilt = false;

// Converts one code of count bytes (1 or 2) to a code point. It gives 0 unless iconv consumes
// every input byte and yields exactly one UTF-32 unit, so a code that maps to several characters
// also gives 0.
unsigned ConvertOne(iconv_t cd, const char* bytes, size_t count) {
    char in[2];
    std::memcpy(in, bytes, count);
    unsigned char out[8];
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = count;
    size_t outLeft = sizeof out;
    // Clears any shift state left by the previous code.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0 ||
        sizeof out - outLeft != 4)
        return 0;
    return ReadLe32(out);
}

void BuildTable() {
    tableBuilt = true;
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    // Without a CP932 converter only ASCII maps to itself; every other byte stays 0 and decodes as
    // U+FFFD.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        for (unsigned c = 0; c < 0x80; c++)
            cp932ToUnicode[c] = c;
        return;
    }
    for (unsigned c = 0; c < 256; c++) {
        if (IsCp932LeadByte(static_cast<unsigned char>(c)))
            continue;
        char b = static_cast<char>(c);
        cp932ToUnicode[c] = c == 0 ? 0 : ConvertOne(cd, &b, 1);
    }
    // Every lead byte is paired with trail bytes 0x40 through 0xFC; pairs that iconv rejects stay
    // 0.
    for (unsigned lead = 0x81; lead <= 0xFC; lead++) {
        if (!IsCp932LeadByte(static_cast<unsigned char>(lead)))
            continue;
        for (unsigned trail = 0x40; trail <= 0xFC; trail++) {
            char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            cp932ToUnicode[lead << 8 | trail] = ConvertOne(cd, pair, 2);
        }
    }
    iconv_close(cd);
}

void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

unsigned DecodeCp932Char(const char* text, int length, int* pos) {
    if (!tableBuilt)
        BuildTable();
    const unsigned char c = static_cast<unsigned char>(text[*pos]);
    // A lead byte is taken with the next byte only when that pair has a code point; otherwise it
    // falls back to a single byte.
    if (IsCp932LeadByte(c) && *pos + 1 < length) {
        const unsigned char t = static_cast<unsigned char>(text[*pos + 1]);
        const unsigned cp = cp932ToUnicode[c << 8 | t];
        if (cp != 0) {
            *pos += 2;
            return cp;
        }
    }
    *pos += 1;
    if (c == 0)
        return 0;
    const unsigned cp = cp932ToUnicode[c];
    return cp != 0 ? cp : 0xFFFD;
}

std::string Cp932ToUtf8(const char* text) {
    std::string out;
    const int length = static_cast<int>(std::strlen(text));
    int pos = 0;
    while (pos < length) {
        const unsigned cp = DecodeCp932Char(text, length, &pos);
        // U+FFFD becomes '?' in the output; a code point of 0 cannot come back here, since length
        // is found by strlen.
        AppendUtf8(out, cp == 0xFFFD ? '?' : cp);
    }
    return out;
}

std::string Utf8ToCp932(const char* text) {
    std::string out;
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return text;
    char* in = const_cast<char*>(text);
    size_t inLeft = std::strlen(text);
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, outPtr);
        // E2BIG only means the buffer filled and the loop goes on; any other error stops at a
        // character that cannot be converted.
        if (result == static_cast<size_t>(-1) && errno != E2BIG) {
            // Skip the one UTF-8 character that code page 932 cannot hold.
            out += '?';
            do {
                in++;
                inLeft--;
            } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
        }
    }
    iconv_close(cd);
    return out;
}

std::string UpperCaseName(const std::string& name, bool shiftJis) {
    std::string out = name;
    for (size_t i = 0; i < out.size(); i++) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        // Skipping the trail byte keeps it from being folded. A lead byte 0x82 followed by 0x61
        // stays as it is, while UTF-8 mode would turn the 0x61 into 'A'.
        if (shiftJis && IsCp932LeadByte(c))
            i++;
        else if (c >= 'a' && c <= 'z')
            out[i] = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

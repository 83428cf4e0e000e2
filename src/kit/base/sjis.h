// Shift-JIS (code page 932) text: character boundaries and conversion to and from UTF-8.
#pragma once

#include <string>

// A byte that starts a two-byte character of code page 932.
inline bool IsCp932LeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The character at text[*pos] (within length bytes) as a Unicode code point; *pos moves past
// it. Bytes that form no character give U+FFFD and move one byte.
unsigned DecodeCp932Char(const char* text, int length, int* pos);

// Whole strings; characters the other side cannot hold become '?'.
std::string Cp932ToUtf8(const char* text);
std::string Utf8ToCp932(const char* text);

// A name with its ASCII letters in upper case, as the file layer and the archives compare
// names without regard to case. In a Shift-JIS name both bytes of a double-byte character
// stay as they are (its second byte may look like a letter); a UTF-8 name folds byte by byte.
std::string UpperCaseName(const std::string& name, bool shiftJis);

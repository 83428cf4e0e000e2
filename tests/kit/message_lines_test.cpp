#include <gtest/gtest.h>

#include "kit/message_lines.h"

TEST(MessageLinesTest, LongLinesBreakAtSpacesWithinTheWidth) {
    const struct {
        const char* text;
        size_t width;
        const char* lines;
    } cases[] = {
        {"short", 10, "short"},
        {"one two three four", 9, "one two\nthree\nfour"},
        {"exactly ten", 11, "exactly ten"},
        {"exactly ten", 10, "exactly\nten"},
        {"kept\nas broken and more", 8, "kept\nas\nbroken\nand more"},
        {"a longwordthatdoesnotfit b", 5, "a\nlongwordthatdoesnotfit\nb"},
        // Characters, not bytes: six two-byte letters and a space fit in eight.
        {"\xc3\xa9\xc3\xa9\xc3\xa9 \xc3\xa9\xc3\xa9\xc3\xa9 x", 8,
         "\xc3\xa9\xc3\xa9\xc3\xa9 \xc3\xa9\xc3\xa9\xc3\xa9\nx"},
        // Japanese text has no spaces to break at.
        {"\xe3\x83\x95\xe3\x83\x95\xe3\x83\x95\xe3\x83\x95", 2,
         "\xe3\x83\x95\xe3\x83\x95\xe3\x83\x95\xe3\x83\x95"},
        {"", 5, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BreakMessageLines(c.text, c.width), c.lines) << c.text;
}

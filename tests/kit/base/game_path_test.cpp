// Cutting game paths into names and folding names for comparison: both must step over the
// second byte of a Shift-JIS character, which may be '\' (0x5C) or a letter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/base/game_path.h"
#include "kit/base/sjis.h"

TEST(GamePath, SplitsAtEitherSeparatorButNotInsideACharacter) {
    using Names = std::vector<std::string>;
    const struct {
        const char* path;
        Names names;
    } cases[] = {
        {"", {""}},
        {"ev_1.txt", {"ev_1.txt"}},
        {"KEMU\\event_pafu/ev_1.txt", {"KEMU", "event_pafu", "ev_1.txt"}},
        {"\\a\\\\b/", {"", "a", "", "b", ""}},
        // "表" is 0x95 0x5C: one name, not a name cut at its second byte.
        {"PAMU\\\x95\x5C\\x.png", {"PAMU", "\x95\x5C", "x.png"}},
        {"\x95\x5C\x95\x5C", {"\x95\x5C\x95\x5C"}},
        // A lead byte at the very end has no second byte to take.
        {"a\\\x95", {"a", "\x95"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitGamePath(c.path), c.names) << c.path;
}

TEST(GamePath, UpperCaseNamesFoldOnlyAsciiLetters) {
    const struct {
        const char* name;
        bool shiftJis;
        const char* upper;
    } cases[] = {
        {"ev_pafu.csv", true, "EV_PAFU.CSV"},
        {"MiXeD09_z", false, "MIXED09_Z"},
        // "Ｂ" is 0x82 0x61: its second byte, an 'a', stays as it is in Shift-JIS...
        {"x\x82\x61y", true, "X\x82\x61Y"},
        // ...but a UTF-8 name has no such pairs, and bytes above 0x7F never change.
        {"x\x82\x61y", false, "X\x82\x41Y"},
        {"\xC3\xA9t\xC3\xA9", false, "\xC3\xA9T\xC3\xA9"},
        {"a\x95", true, "A\x95"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpperCaseName(c.name, c.shiftJis), c.upper) << c.name;
}

#include <cstring>

#include "kit/backend.h"
#include "kit/fonts.h"
#include "support/kit_fixture.h"

namespace {

class TextTest : public KitTest {
  protected:
    void Type(const char* utf8) { TextInputType(utf8); }
    std::string Typed(int field) {
        char buffer[101];
        EXPECT_EQ(GetTextInputString(buffer, field), 0);
        return buffer;
    }
    int CountLit(int x0, int y0, int x1, int y1) {
        PresentFrame();
        int lit = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                lit += PresentedPixel(x, y) != 0;
        return lit;
    }
};

// Shift-JIS of あい, ソ (whose second byte is '\') and 表.
const char Ai[] = "\x82\xA0\x82\xA2";
const char So[] = "\x83\x5C";

} // namespace

TEST_F(TextTest, FixedPitchWidthsAndTextDrawnOnce) {
    const int font = CreateFontToHandle(nullptr, 16, 1, 2, -1, 1, 0, -1, -1);
    ASSERT_GT(font, 0);
    const int a = MeasureTextWidthWithFont("A", 1, font);
    EXPECT_GT(a, 0);
    EXPECT_EQ(MeasureTextWidthWithFont("ABC", 3, font), 3 * a);
    EXPECT_EQ(MeasureTextWidthWithFont("ABC", 2, font), 2 * a) << "only the first bytes count";
    EXPECT_EQ(MeasureTextWidthWithFont(Ai, 4, font), 4 * a) << "a two-byte character is two cells";
    EXPECT_EQ(MeasureTextWidth("AB", 2), 2 * MeasureTextWidth("A", 1));

    EXPECT_EQ(DrawTextWithFont(10, 10, Ai, MakeColor(255, 0, 0), font, 0, 0), 0);
    const size_t glyphs = CachedGlyphCount();
    EXPECT_GT(CountLit(10, 10, 10 + 4 * a, 30), 10);
    PresentFrame();
    bool red = false;
    for (int y = 10; y < 30; y++)
        for (int x = 10; x < 10 + 4 * a; x++)
            red = red || PresentedPixel(x, y) == 0xFF0000u;
    EXPECT_TRUE(red);
    DrawTextWithFont(10, 40, Ai, 0xFFFFFF, font, 0, 0);
    EXPECT_EQ(CachedGlyphCount(), glyphs) << "drawing the same text again rasterises nothing";
    EXPECT_EQ(DrawTextWithFont(10, 10, "", 0xFFFFFF, font, 0, 0), 0);
}

TEST_F(TextTest, TextEntryEditsShiftJisWithinItsLength) {
    const int field = CreateTextInput(6, 0, 0, 0);
    ActivateTextInput(field);
    Type("あいA");
    EXPECT_EQ(Typed(field), std::string(Ai) + "A");
    Type("BC"); // only B fits in six bytes
    EXPECT_EQ(Typed(field), std::string(Ai) + "AB");
    TextInputKey(EditLeft);
    TextInputKey(EditLeft);
    TextInputKey(EditBackspace); // removes い as a whole
    EXPECT_EQ(Typed(field), "\x82\xA0"
                            "AB");
    Type("ソ");
    EXPECT_EQ(Typed(field), std::string("\x82\xA0") + So + "AB");
    TextInputKey(EditEscape);
    EXPECT_EQ(PollTextInput(field), 0) << "escape does not cancel this field";
    TextInputKey(EditEnter);
    EXPECT_EQ(PollTextInput(field), 1);
    DeleteTextInput(field);
    EXPECT_EQ(PollTextInput(field), -1);
}

TEST_F(TextTest, FieldRulesForCancelDigitsAndSingleBytes) {
    const int digits = CreateTextInput(10, 1, 1, 1);
    ActivateTextInput(digits);
    Type("a1あ2");
    EXPECT_EQ(Typed(digits), "12");
    TextInputKey(EditEscape);
    EXPECT_EQ(PollTextInput(digits), 2);
    Type("3");
    EXPECT_EQ(Typed(digits), "12") << "a finished field takes no more text";
    const int other = CreateTextInput(10, 0, 0, 0);
    Type("x");
    EXPECT_EQ(Typed(other), "") << "only the active field takes the keyboard";
}

TEST_F(TextTest, ModeNameOnlyWhileTheInputMethodIsOn) {
    DrawImeModeName(640, 480);
    EXPECT_EQ(CountLit(0, 0, 640, 480), 0);
    const int field = CreateTextInput(100, 0, 0, 0);
    DrawImeModeName(640, 480);
    PresentFrame();
    // Drawn in white, inside the screen, ending at the right edge with two pixels below.
    EXPECT_GT(CountLit(560, 440, 640, 478), 5);
    EXPECT_EQ(CountLit(0, 478, 640, 480), 0);
    DeleteTextInput(field);
    ClearFrame();
    DrawImeModeName(640, 480);
    EXPECT_EQ(CountLit(0, 0, 640, 480), 0);
}

// The note entry's colours: black text and cursors, a white composition box, the clause
// being converted on light blue.
TEST_F(TextTest, CompositionDrawnAtTheCursorWithItsClauseUntilCommitted) {
    const int black = 0, white = MakeColor(255, 255, 255), blue = MakeColor(128, 128, 255);
    const int colours[15] = {black, black, white, black, black, blue, white, black,
                             black, black, black, -1,    -1,    -1,   -1};
    SetTextInputColors(colours);
    const int field = CreateTextInput(100, 0, 0, 0);
    ActivateTextInput(field);
    Type("AB");
    TextInputKey(EditLeft);
    const int a = MeasureTextWidth("A", 1), h = DefaultFontHeight();
    const int left = 10 + a; // the composition stands at the cursor, between A and B
    auto count = [&](int x0, int x1, uint32_t colour) {
        ClearFrame();
        DrawTextInput(10, 10, field);
        PresentFrame();
        int n = 0;
        for (int y = 10; y < 10 + h; y++)
            for (int x = x0; x < x1; x++)
                n += PresentedPixel(x, y) == colour;
        return n;
    };

    // "にほんご" being typed, its cursor after ほ: a white box of four characters,
    // with a black bar two pixels wide at the cursor.
    TextInputCompose("にほんご", 2, 0);
    EXPECT_GT(count(left, left + 8 * a, 0xFFFFFFu), 8 * a * h / 2);
    EXPECT_EQ(count(left + 4 * a, left + 4 * a + 2, 0u), 2 * h) << "the cursor in the box";
    int x, y, height;
    ASSERT_EQ(TextInputSpot(&x, &y, &height), 1);
    EXPECT_EQ(x, left) << "the candidate window opens at the composition";
    EXPECT_EQ(y, 10);
    EXPECT_EQ(height, h);

    // Converted to "日本語" with 日本 as the clause being converted: that clause lies on
    // light blue, the rest on white, and no cursor is shown.
    TextInputCompose("日本語", 0, 2);
    EXPECT_GT(count(left, left + 4 * a, 0x8080FFu), 4 * a * h / 3);
    EXPECT_EQ(count(left + 4 * a, left + 6 * a, 0x8080FFu), 0);
    EXPECT_GT(count(left + 4 * a, left + 6 * a, 0xFFFFFFu), 2 * a * h / 2);
    TextInputKey(EditEnter);
    TextInputKey(EditBackspace);
    EXPECT_EQ(PollTextInput(field), 0) << "Enter while composing belongs to the input method";
    EXPECT_EQ(Typed(field), "AB");

    // Committing types the text at the cursor and ends the composition.
    Type("日本語");
    EXPECT_EQ(Typed(field), "A\x93\xFA\x96{\x8C\xEA"
                            "B");
    EXPECT_EQ(count(left, left + 8 * a, 0xFFFFFFu), 0) << "no composition box is left";
    DeleteTextInput(field);
    EXPECT_EQ(TextInputSpot(&x, &y, &height), 0);
}

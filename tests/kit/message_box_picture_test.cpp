/*
 * Checks that DrawMessageBoxPicture draws a box with a title and a button over a dimmed copy of a
 * grey frame. For each text, the box is found as the bounding rectangle of the pixels that differ
 * from the dimmed colour. The box must lie inside the screen, the button inside the box and well
 * below its top. Each case must also be at least 15 pixels taller per extra line than the first,
 * one-line case.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "kit/backend.h"
#include "kit/message_box_picture.h"
#include "support/kit_fixture.h"

namespace {

class MessageBoxPictureTest : public KitTest {};

// Where the box lies: the rows and columns that are not the dimmed frame behind.
struct Extent {
    // Starts inverted, with left and top at their largest and right and bottom at 0, so the first
    // differing pixel sets all four; if none differs the extent stays inverted.
    int left = ScreenWidth, top = ScreenHeight, right = 0, bottom = 0;
};

Extent BoxExtent(const std::vector<uint32_t>& picture, uint32_t dimmed) {
    Extent e;
    for (int y = 0; y < ScreenHeight; y++)
        for (int x = 0; x < ScreenWidth; x++)
            if (picture[y * ScreenWidth + x] != dimmed) {
                e.left = std::min(e.left, x);
                e.top = std::min(e.top, y);
                // Right and bottom are one past the last differing pixel, so right - left is a
                // width.
                e.right = std::max(e.right, x + 1);
                e.bottom = std::max(e.bottom, y + 1);
            }
    return e;
}

} // namespace

TEST_F(MessageBoxPictureTest, TheBoxFitsTheFrameWithItsTextBrokenAndItsButtonBelow) {
    const std::string longJapanese = [] {
        std::string s;
        for (int i = 0; i < 60; i++)
            s += "\xe3\x81\x82"; // あ
        return s;
    }();
    const std::string manyLines = [] {
        std::string s;
        for (int i = 0; i < 100; i++)
            s += "line " + std::to_string(i) + "\n";
        return s;
    }();
    const struct {
        const char* what;
        std::string text;
        int lines; // at least
    } cases[] = {
        {"short", "LOAD ERROR", 1},
        {"Japanese without spaces", longJapanese, 2},
        {"words", std::string(30, 'w') + " " + std::string(40, 'x') + " " + std::string(50, 'y'),
         2},
        {"a word wider than the box", std::string(200, 'z'), 3},
        {"more lines than fit", manyLines, 10},
    };
    // The expected dimmed colour 0x404040 is this grey with each channel halved.
    const std::vector<uint32_t> frame(ScreenWidth * ScreenHeight, 0x808080);
    int shortHeight = 0;
    for (const auto& c : cases) {
        // The output is prefilled with another colour, so any pixel the call leaves unwritten
        // differs from the dimmed colour and counts as part of the box.
        std::vector<uint32_t> picture(ScreenWidth * ScreenHeight, 0x123456);
        MessageBoxButton button{};
        ASSERT_TRUE(DrawMessageBoxPicture(frame.data(), c.text.c_str(),
                                          "\xe3\x82\xa8\xe3\x83\xa9\xe3\x83\xbc", picture.data(),
                                          &button))
            << c.what;
        EXPECT_EQ(picture[0], 0x404040u) << c.what << ": the frame behind is dimmed";
        const Extent box = BoxExtent(picture, 0x404040);
        EXPECT_GT(box.left, 0) << c.what;
        EXPECT_GT(box.top, 0) << c.what;
        EXPECT_LT(box.right, ScreenWidth) << c.what;
        EXPECT_LT(box.bottom, ScreenHeight) << c.what;
        EXPECT_GE(button.left, box.left) << c.what;
        EXPECT_LE(button.right, box.right) << c.what;
        EXPECT_LE(button.bottom, box.bottom) << c.what;
        EXPECT_GT(button.top, box.top + 40) << c.what;
        // The first case, one line of "LOAD ERROR", sets the base height the later cases are
        // measured against.
        if (shortHeight == 0)
            shortHeight = box.bottom - box.top;
        else
            EXPECT_GE(box.bottom - box.top, shortHeight + 15 * (c.lines - 1)) << c.what;
    }
}

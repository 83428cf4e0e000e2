/*
 * Tests the pure functions that place the 640x480 game picture in a window. FitPicture gives the
 * picture's offset, size and scale. PointerToGame and GameToWindow map window positions to game
 * pixels and back, including windows whose points are larger than their pixels. StepForDisplay
 * picks the first scale from the display's density and size.
 */
#include "kit/window_layout.h"

#include <gtest/gtest.h>

#include <array>

TEST(WindowLayoutTest, PictureFitsInWholeStepsOrSmoothlyWithCentredBars) {
    struct Case {
        int width, height;
        bool smooth;
        PictureLayout expected;
    };
    // Worked case, 1920x1080 in whole steps: step 2 is the largest that fits, giving 1280x960 with
    // bars of 320 and 60. Smooth fits the height instead: 1080/480 = 2.25 gives 1440x1080 at x
    // 240. For 1301x971 the odd bars of 10.5 and 5.5 round down. For 1000x2000 smooth, width 1000
    // gives height 750 and y (2000-750)/2 = 625.
    const Case cases[] = {
        {640, 480, false, {0, 0, 640, 480, 1}},
        {1920, 1080, false, {320, 60, 1280, 960, 2}},
        {1920, 1080, true, {240, 0, 1440, 1080, 2}},
        {1301, 971, false, {10, 5, 1280, 960, 2}},
        {2560, 1440, false, {320, 0, 1920, 1440, 3}},
        // Smaller than the picture (a tiny display): 1x, cropped around the centre.
        {600, 400, false, {-20, -40, 640, 480, 1}},
        {600, 400, true, {-20, -40, 640, 480, 1}},
        // A tall area is filled across its width.
        {1000, 2000, true, {0, 625, 1000, 750, 1}},
    };
    for (const Case& c : cases) {
        const PictureLayout l = FitPicture(c.width, c.height, c.smooth);
        EXPECT_EQ((std::array<int, 5>{l.x, l.y, l.width, l.height, l.scale}),
                  (std::array<int, 5>{c.expected.x, c.expected.y, c.expected.width,
                                      c.expected.height, c.expected.scale}))
            << c.width << "x" << c.height << (c.smooth ? " smooth" : "");
    }
}

TEST(WindowLayoutTest, EveryWindowPixelOfABlockMapsToItsGamePixel) {
    // 1x and 2x on an ordinary display; 2x where the window's points are half its pixels.
    struct Case {
        int windowWidth, windowHeight, pixelWidth, pixelHeight;
    };
    for (const Case& c :
         {Case{640, 480, 640, 480}, Case{1920, 1080, 1920, 1080}, Case{960, 540, 1920, 1080}}) {
        const PictureLayout l = FitPicture(c.pixelWidth, c.pixelHeight, false);
        // The third case has 960x540 points over 1920x1080 pixels, 2 pixels per point, so a 2x
        // game pixel is one point wide.
        const int pointsPerPixel = c.pixelWidth / c.windowWidth;
        // Window points per game pixel, 1 in the third case.
        const int step = l.scale / pointsPerPixel;
        for (int game = 0; game < 640; game++)
            for (int offset = 0; offset < step; offset++) {
                const int windowX = (l.x / pointsPerPixel) + game * step + offset;
                // Columns run 0 to 639, so y wraps with game % 480, and the same offset is added
                // to both, walking the block's diagonal.
                const int windowY = (l.y / pointsPerPixel) + (game % 480) * step + offset;
                int x, y;
                PointerToGame(l, windowX, windowY, c.windowWidth, c.windowHeight, c.pixelWidth,
                              c.pixelHeight, &x, &y);
                ASSERT_EQ(x, game) << c.windowWidth << " at " << windowX;
                ASSERT_EQ(y, game % 480) << c.windowWidth << " at " << windowY;
                // And back: the block's top left corner.
                int backX, backY;
                GameToWindow(l, game, game % 480, c.windowWidth, c.windowHeight, c.pixelWidth,
                             c.pixelHeight, &backX, &backY);
                ASSERT_EQ(backX, windowX - offset);
                ASSERT_EQ(backY, windowY - offset);
            }
        // Over the bars the pointer lies outside the picture, never on its edge pixels.
        int x, y;
        // One point before the picture's top left must map to negative coordinates. One past its
        // bottom right must map to 640 and 480, just outside the picture.
        PointerToGame(l, l.x / pointsPerPixel - 1, l.y / pointsPerPixel - 1, c.windowWidth,
                      c.windowHeight, c.pixelWidth, c.pixelHeight, &x, &y);
        EXPECT_LT(x, 0);
        EXPECT_LT(y, 0);
        PointerToGame(l, (l.x + l.width) / pointsPerPixel, (l.y + l.height) / pointsPerPixel,
                      c.windowWidth, c.windowHeight, c.pixelWidth, c.pixelHeight, &x, &y);
        EXPECT_EQ(x, 640);
        EXPECT_EQ(y, 480);
    }
}

// 96 per step and 0 taken as 1. A dense 1280x1024 display still gets 1, and a display smaller than
// the picture never gets 0.
TEST(WindowLayoutTest, FirstStepFollowsTheDisplaysDensityWithinItsSize) {
    EXPECT_EQ(StepForDisplay(96, 1920, 1080), 1);
    EXPECT_EQ(StepForDisplay(0, 1920, 1080), 1);
    EXPECT_EQ(StepForDisplay(192, 3840, 2160), 2);
    EXPECT_EQ(StepForDisplay(288, 3840, 2160), 3);
    // Dense but small: the step that fits.
    EXPECT_EQ(StepForDisplay(192, 1280, 1024), 1);
    EXPECT_EQ(StepForDisplay(96, 600, 400), 1);
}

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "kit/backend.h"
#include "kit/draw.h"
#include "support/kit_fixture.h"

namespace {

constexpr uint32_t Red = 0xFFFF0000u, Blue = 0xFF0000FFu, White = 0xFFFFFFFFu;
constexpr uint32_t Green = 0xFF00FF00u; // the transparent colour

// Every kernel choice; where the build or the processor lacks one, the best below it draws.
constexpr SpanKernels AllKernels[] = {SpanKernels::Scalar, SpanKernels::Sse2, SpanKernels::Avx2};

// Each case under each kernel choice.
template <typename Case, size_t N>
std::vector<std::pair<SpanKernels, Case>> KernelCases(const Case (&cases)[N]) {
    std::vector<std::pair<SpanKernels, Case>> all;
    for (SpanKernels kernels : AllKernels)
        for (const Case& c : cases)
            all.emplace_back(kernels, c);
    return all;
}

class DrawTest : public KitTest {
  protected:
    // A 20 by 30 picture, white with a red pixel at (10, 20) and a blue one at (0, 0).
    int MarkedImage() {
        WriteFile("PAMU/marked.bmp", MakeBmp(20, 30, [](int x, int y) {
                      return x == 10 && y == 20 ? Red : x == 0 && y == 0 ? Blue : White;
                  }));
        return LoadImageFile("PAMU\\marked.bmp");
    }
    uint32_t Pixel(int x, int y) {
        PresentFrame();
        return PresentedPixel(x, y);
    }
};

} // namespace

TEST_F(DrawTest, RotatedDrawPlacesTheCentrePixelOnThePoint) {
    const int image = MarkedImage();
    ASSERT_GT(image, 0);
    DrawImageRotated(100, 100, 10, 20, 1.0, 0.0, image, 1, 0);
    EXPECT_EQ(Pixel(90, 80), 0x0000FFu) << "top-left at (x - cx, y - cy)";
    EXPECT_EQ(Pixel(100, 100), 0xFF0000u);
    EXPECT_EQ(Pixel(89, 80), 0u);
    EXPECT_EQ(Pixel(109, 109), 0xFFFFFFu);
    EXPECT_EQ(Pixel(110, 110), 0u);

    ClearFrame();
    DrawImageRotated(100, 100, 10, 20, 1.0, 0.0, image, 1, 1);
    EXPECT_EQ(Pixel(109, 80), 0x0000FFu) << "mirrored: the blue corner is on the right";
    EXPECT_EQ(Pixel(100, 100), 0xFFFFFFu) << "mirrored column 10 is original column 9";
    EXPECT_EQ(Pixel(99, 100), 0xFF0000u);
}

TEST_F(DrawTest, ScaledDrawStretchesFromTheScaledCentre) {
    const int image = MarkedImage();
    DrawImageRotated(100, 100, 10, 20, 2.0, 0.0, image, 1, 0);
    // The rectangle starts at (100 - 2 * 10, 100 - 2 * 20) and is 40 by 60.
    EXPECT_EQ(Pixel(80, 60), 0x0000FFu);
    EXPECT_EQ(Pixel(81, 61), 0x0000FFu);
    EXPECT_EQ(Pixel(82, 62), 0xFFFFFFu);
    EXPECT_EQ(Pixel(119, 119), 0xFFFFFFu);
    EXPECT_EQ(Pixel(120, 120), 0u);
    EXPECT_EQ(Pixel(79, 60), 0u);
    EXPECT_EQ(Pixel(100, 100), 0xFF0000u);
    EXPECT_EQ(Pixel(101, 101), 0xFF0000u);
}

TEST_F(DrawTest, QuarterTurnIsClockwiseAboutTheCentre) {
    WriteFile("PAMU/bar.bmp",
              MakeBmp(4, 2, [](int x, int y) { return x == 3 && y == 0 ? Red : White; }));
    const int image = LoadImageFile("PAMU\\bar.bmp");
    DrawImageRotated(100, 100, 0, 0, 1.0, M_PI / 2, image, 1, 0);
    // The picture's x axis now points down the screen, its y axis to the left.
    EXPECT_EQ(Pixel(99, 103), 0xFF0000u);
    EXPECT_EQ(Pixel(98, 100), 0xFFFFFFu);
    EXPECT_EQ(Pixel(100, 100), 0u);
    EXPECT_EQ(Pixel(99, 104), 0u);
}

TEST_F(DrawTest, TransparentColourAndPngAlpha) {
    WriteFile("PAMU/keyed.bmp", MakeBmp(2, 1, [](int x, int) { return x == 0 ? Green : Red; }));
    WriteFile("PAMU/alpha.png",
              MakePng(2, 1, [](int x, int) { return x == 0 ? 0x80FFFFFFu : 0x00FFFFFFu; }));
    const int keyed = LoadImageFile("PAMU\\keyed.bmp");
    const int alpha = LoadImageFile("PAMU\\alpha.png");
    DrawImage(10, 10, keyed, 1);
    DrawImage(10, 20, keyed, 0);
    DrawImage(10, 30, alpha, 1);
    DrawImage(10, 40, alpha, 0);
    EXPECT_EQ(Pixel(10, 10), 0u) << "green skipped with the transparent flag";
    EXPECT_EQ(Pixel(11, 10), 0xFF0000u);
    EXPECT_EQ(Pixel(10, 20), 0x00FF00u) << "green drawn without it";
    EXPECT_EQ(Pixel(10, 30), 0x808080u) << "half alpha over black";
    EXPECT_EQ(Pixel(11, 30), 0u) << "zero alpha";
    EXPECT_EQ(Pixel(10, 40), 0xFFFFFFu) << "opaque draw ignores alpha";
}

TEST_F(DrawTest, BlendAmountIsClampedAndBrightnessMultiplies) {
    WriteFile("PAMU/white.bmp", MakeBmp(1, 1, [](int, int) { return White; }));
    const int white = LoadImageFile("PAMU\\white.bmp");
    struct Case {
        int mode, amount;
        uint32_t expected;
    };
    const Case cases[] = {
        {1, 300, 0xFFFFFFu}, {1, 255, 0xFFFFFFu}, {0, 0, 0xFFFFFFu},
        {1, 128, 0x808080u}, {1, 0, 0u},          {1, -5, 0u},
    };
    int x = 0;
    for (const Case& c : cases) {
        SetBlendMode(c.mode, c.amount);
        DrawImage(x, 0, white, 1);
        SetBlendMode(0, 0);
        EXPECT_EQ(Pixel(x, 0), c.expected) << "mode " << c.mode << " amount " << c.amount;
        x++;
    }
    SetDrawBrightness(128, 300, -4);
    DrawImage(0, 5, white, 1);
    SetDrawBrightness(255, 255, 255);
    EXPECT_EQ(Pixel(0, 5), 0x80FF00u);
    DrawImage(1, 5, white, 1);
    EXPECT_EQ(Pixel(1, 5), 0xFFFFFFu);
}

TEST_F(DrawTest, WideDrawsFollowTheSamePixelRule) {
    // Long rows go through the compositor's wide path; every pixel must still be the
    // rounded mix of brightness-scaled colour at alpha x blend over what lies below. The last
    // row is opaque throughout, and a draw without the transparent flag takes every pixel as
    // opaque: such stretches may be copied, but only at full blend and brightness.
    auto colourAt = [](int x, int y) {
        return static_cast<uint32_t>((x * 37 + y * 11) & 255) << 16 |
               static_cast<uint32_t>((x * 91) & 255) << 8 |
               static_cast<uint32_t>((y * 53 + x) & 255);
    };
    auto alphaAt = [](int x, int y) {
        return y == 2 ? 255u : static_cast<uint32_t>((x * 29 + y * 7) & 255);
    };
    auto underAt = [](int x, int y) {
        return static_cast<uint32_t>(x * 6) << 16 | static_cast<uint32_t>(y * 80) << 8 | 0x40u;
    };
    WriteFile("PAMU/wide.png",
              MakePng(37, 3, [&](int x, int y) { return alphaAt(x, y) << 24 | colourAt(x, y); }));
    WriteFile("PAMU/under.bmp",
              MakeBmp(37, 3, [&](int x, int y) { return 0xFF000000u | underAt(x, y); }));
    const int wide = LoadImageFile("PAMU\\wide.png");
    const int under = LoadImageFile("PAMU\\under.bmp");
    struct Case {
        int blendMode, amount;
        uint32_t bright[3];
        int transparent;
    };
    const Case cases[] = {{1, 180, {200, 100, 50}, 1},  {1, 180, {255, 255, 255}, 1},
                          {0, 0, {200, 100, 50}, 1},    {0, 0, {255, 255, 255}, 1},
                          {1, 180, {255, 255, 255}, 0}, {0, 0, {200, 100, 50}, 0},
                          {0, 0, {255, 255, 255}, 0}};
    auto div255 = [](uint32_t v) { return (v + 127) / 255; };
    for (const auto& [kernels, c] : KernelCases(cases)) {
        UseSpanKernels(kernels);
        SCOPED_TRACE(testing::Message()
                     << "kernels " << static_cast<int>(kernels) << " blend " << c.blendMode
                     << " brightness " << c.bright[0] << " transparent " << c.transparent);
        DrawImage(5, 7, under, 0);
        SetBlendMode(c.blendMode, c.amount);
        SetDrawBrightness(static_cast<int>(c.bright[0]), static_cast<int>(c.bright[1]),
                          static_cast<int>(c.bright[2]));
        DrawImage(5, 7, wide, c.transparent);
        SetBlendMode(0, 0);
        SetDrawBrightness(255, 255, 255);
        PresentFrame();
        for (int y = 0; y < 3; y++) {
            for (int x = 0; x < 37; x++) {
                const uint32_t alpha = c.transparent ? alphaAt(x, y) : 255;
                const uint32_t a = div255(alpha * (c.blendMode ? c.amount : 255));
                uint32_t expected = 0;
                for (int ch = 0; ch < 3; ch++) {
                    const int shift = 16 - 8 * ch;
                    const uint32_t s = div255((colourAt(x, y) >> shift & 255) * c.bright[ch]);
                    const uint32_t d = underAt(x, y) >> shift & 255;
                    expected |= div255(s * a + d * (255 - a)) << shift;
                }
                ASSERT_EQ(PresentedPixel(5 + x, 7 + y), expected) << x << "," << y;
            }
        }
    }
    UseSpanKernels(SpanKernels::Avx2);
}

TEST_F(DrawTest, TurnedDrawsAreTheSameWithEveryKernel) {
    WriteFile("PAMU/big.png", MakePng(64, 48, [](int x, int y) {
                  return static_cast<uint32_t>((x * 4) << 24 | (x * 3 + y) << 16 | (y * 5) << 8 |
                                               0x33);
              }));
    const int big = LoadImageFile("PAMU\\big.png");
    std::vector<uint32_t> frames[3];
    for (int k = 0; k < 3; k++) {
        UseSpanKernels(AllKernels[k]);
        ClearFrame();
        SetDrawBrightness(230, 210, 190);
        SetBlendMode(1, 200);
        DrawImageRotated(300, 200, 30, 20, 2.5, 0.3, big, 1, 0);
        DrawImageRotated(100, 300, 10, 40, 1.7, -2.1, big, 1, 1);
        SetBlendMode(0, 0);
        SetDrawBrightness(255, 255, 255);
        PresentFrame();
        frames[k].assign(HeadlessFramePixels(), HeadlessFramePixels() + 640 * 480);
    }
    UseSpanKernels(SpanKernels::Avx2);
    int lit = 0;
    for (uint32_t p : frames[0])
        lit += p != 0;
    EXPECT_GT(lit, 5000);
    EXPECT_TRUE(frames[0] == frames[1]);
    EXPECT_TRUE(frames[0] == frames[2]);
}

// What a frame shows, for comparing whole frames.
std::vector<uint32_t> ShownFrame() {
    PresentFrame();
    return std::vector<uint32_t>(HeadlessFramePixels(), HeadlessFramePixels() + 640 * 480);
}

TEST_F(DrawTest, ATurnTooSmallToMoveAPixelDrawsAsNoTurn) {
    const int image = MarkedImage();
    struct Case {
        int x, centerX;
        double scale, tiny;
        int mirrored;
    };
    // Wings that turned out and back rest about 1e-17 from no turn; a centre far outside the
    // picture makes the same small turn move it, and it must then be drawn turned.
    const Case cases[] = {{100, 10, 1.0, 1e-17, 0},
                          {100, 10, 1.7, -3e-17, 1},
                          {100, 10, 0.6, 5e-7, 0},
                          {100010, 100000, 1.0, 1e-12, 0}};
    for (const Case& c : cases) {
        ClearFrame();
        DrawImageRotated(c.x, 100, c.centerX, 20, c.scale, 0.0, image, 1, c.mirrored);
        const std::vector<uint32_t> unturned = ShownFrame();
        ClearFrame();
        DrawImageRotated(c.x, 100, c.centerX, 20, c.scale, c.tiny, image, 1, c.mirrored);
        EXPECT_TRUE(ShownFrame() == unturned) << c.x << " " << c.scale << " " << c.tiny;
    }
    ClearFrame();
    DrawImageRotated(100000010, 100, 100000000, 20, 1.0, 1e-7, image, 1, 0);
    EXPECT_EQ(Pixel(20, 90), 0xFF0000u) << "turned 1e-7 about a centre 1e8 away: 10 higher";
    EXPECT_EQ(Pixel(20, 105), 0u);
}

TEST_F(DrawTest, AFrameIsClearedUnlessItsFirstDrawCoversEveryPixel) {
    // A full-screen picture, grey with a keyed column at x = 7.
    WriteFile("PAMU/room.bmp",
              MakeBmp(640, 480, [](int x, int) { return x == 7 ? Green : 0xFF808080u; }));
    const int room = LoadImageFile("PAMU\\room.bmp");
    ASSERT_GT(room, 0);
    struct Case {
        const char* name;
        int x, transparent, blend;
        double scale;
        uint32_t atOrigin, atKeyedColumn, atFarCorner;
    };
    const Case cases[] = {
        {"opaque, covering", 0, 0, 255, 1.0, 0x808080u, 0x00FF00u, 0x808080u},
        {"keyed", 0, 1, 255, 1.0, 0x808080u, 0u, 0x808080u},
        {"blended", 0, 0, 128, 1.0, 0x404040u, 0x008000u, 0x404040u},
        {"one pixel short", 1, 0, 255, 1.0, 0u, 0x00FF00u, 0x808080u},
        {"scaled up, covering", 0, 0, 255, 4.0 / 3, 0x808080u, 0x808080u, 0x808080u},
        {"scaled down", 0, 0, 255, 0.5, 0x808080u, 0x808080u, 0u},
    };
    for (const Case& c : cases) {
        // The frame before is red all over.
        ClearFrame();
        FillRect(0, 0, 640, 480, 0xFF0000u);
        PresentFrame();
        ClearFrame();
        SetBlendMode(c.blend == 255 ? 0 : 1, c.blend);
        DrawImageRotated(c.x, 0, 0, 0, c.scale, 0.0, room, c.transparent, 0);
        SetBlendMode(0, 0);
        EXPECT_EQ(Pixel(0, 0), c.atOrigin) << c.name;
        EXPECT_EQ(Pixel(c.x + 7, 5), c.atKeyedColumn) << c.name;
        EXPECT_EQ(Pixel(639, 479), c.atFarCorner) << c.name;
    }
    ClearFrame();
    EXPECT_EQ(Pixel(300, 300), 0u) << "a frame with no draw is black";
}

// A frame is drawn again only where its draws differ from those its pixels were drawn from;
// the frames shown must be those of drawing every frame afresh. Random frames mix a
// background (moved, scaled, mirrored, loaded again into its handle, or none) with keyed,
// turned, blended, shaded, filled and text draws anywhere; a frame often repeats the one
// before, wholly or with one draw moved or blended otherwise, or with one more draw at its
// start or end; some draw more after the frame's wait, some free a picture they drew, with
// every frame composited and with every third.
TEST_F(DrawTest, FramesDrawnWhereTheirDrawsDifferShowAsFramesDrawnAfresh) {
    auto room = [](int shift) {
        return MakeBmp(640, 480, [shift](int x, int y) {
            return 0xFF000000u |
                   (static_cast<uint32_t>((x * 3 + shift) << 16 | (y * 5) << 8 | (x ^ y)) &
                    0xFFFFFFu);
        });
    };
    WriteFile("PAMU/room.bmp", room(0));
    WriteFile("PAMU/other.bmp", room(77));
    auto sprite = [](int tint) {
        return MakeBmp(40, 40, [tint](int x, int y) {
            return x < 4 || y < 4
                       ? Green
                       : 0xFF000000u | static_cast<uint32_t>(tint << 16 | (x * 6) << 8 | (y * 6));
        });
    };
    WriteFile("PAMU/sprite.bmp", sprite(0));
    WriteFile("PAMU/tinted.bmp", sprite(200));
    uint8_t masks[2][16 * 16];
    for (int i = 0; i < 16 * 16; i++) {
        masks[0][i] = static_cast<uint8_t>(i);
        masks[1][i] = static_cast<uint8_t>(255 - i);
    }

    auto fnv = [](const uint32_t* pixels) {
        uint64_t h = 14695981039346656037ull;
        for (int i = 0; i < 640 * 480; i++)
            h = (h ^ pixels[i]) * 1099511628211ull;
        return h;
    };
    // Plays the same 400 frames; afresh, every frame starts from a reset compositor.
    auto play = [&](int drawEvery, bool afresh) {
        HeadlessConfig config;
        config.drawEvery = drawEvery;
        std::vector<uint64_t> shown;
        config.onPresent = [&](int, const uint32_t* pixels) { shown.push_back(fnv(pixels)); };
        RestartKit(config);
        int background = LoadImageFile("PAMU\\room.bmp");
        const int other = LoadImageFile("PAMU\\other.bmp");
        int sprites[2] = {LoadImageFile("PAMU\\sprite.bmp"), LoadImageFile("PAMU\\tinted.bmp")};
        std::mt19937 random(12345);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        // A frame's draws come from its own seed; a frame that repeats the one before takes
        // its seed, and may move one of its draws or add one.
        uint32_t seed = 1;
        for (int frame = 0; frame < 400; frame++) {
            const int how = pick(8);
            if (how >= 4)
                seed = static_cast<uint32_t>(random());
            const int moved = how == 1 ? pick(6) : -1;
            const int reblended = how == 0 && pick(2) ? pick(6) : -1;
            const bool extraFirst = how == 2, extraLast = how == 3;
            const bool afterWait = pick(6) == 0, freeDrawn = pick(12) == 0;
            std::mt19937 draws(seed);
            auto take = [&](int n) { return static_cast<int>(draws() % static_cast<unsigned>(n)); };
            if (afresh)
                ResetDrawing();
            ClearFrame();
            if (extraFirst)
                FillRect(100, 100, 50, 50, 0x00FF00u);
            switch (take(10)) {
            case 0: // nothing covers the frame
                break;
            case 1:
                DrawImageRotated(320, 240, 320, 240, 1.0, 0.0, background, 0, 1);
                break;
            case 2:
                DrawImageRotated(-10, -80, 0, 0, 4.0 / 3, 0.0, background, 0, 0);
                break;
            case 3:
                DrawImage(0, 0, other, 0);
                break;
            case 4: // drawn over something else first
                FillRect(take(600), take(400), 30, 30, 0x123456u);
                DrawImage(0, 0, background, 0);
                break;
            case 5: // the background's slot freed and given to another picture
                if (how >= 4) {
                    FreeImage(background);
                    background = LoadImageFile(frame % 2 ? "PAMU\\other.bmp" : "PAMU\\room.bmp");
                }
                DrawImage(0, 0, background, 0);
                break;
            default:
                DrawImage(0, 0, background, 0);
                break;
            }
            const int count = take(6);
            for (int n = 0; n < count; n++) {
                if (n == 3 && afterWait)
                    WaitMs(16);
                const int x = take(700) - 30 + (n == moved ? 3 : 0), y = take(540) - 30;
                if (take(3) == 0)
                    SetBlendMode(1, take(256));
                if (take(4) == 0)
                    SetDrawBrightness(take(256), 255, take(256));
                if (n == reblended)
                    SetBlendMode(1, 77);
                const int which = take(2);
                switch (take(5)) {
                case 0:
                    DrawImage(x, y, sprites[which], 1);
                    break;
                case 1:
                    DrawImageRotated(x, y, 20, 20, 0.5 + take(30) / 10.0, take(63) / 10.0,
                                     sprites[which], take(2), take(2));
                    break;
                case 2:
                    FillRect(x, y, take(50), take(50), static_cast<uint32_t>(draws()) & 0xFFFFFF);
                    break;
                case 3:
                    DrawLine(x, y, take(640), take(480), 0xABCDEF, 1 + take(3));
                    break;
                default:
                    DrawCoverageMask(x, y, masks[which], static_cast<uint64_t>(which), 16, 16,
                                     0xFFEE00u);
                    break;
                }
                SetBlendMode(0, 0);
                SetDrawBrightness(255, 255, 255);
            }
            if (extraLast)
                DrawImage(200, 200, sprites[1], 1);
            if (freeDrawn) {
                // A picture freed after it was drawn, and loaded again into a new handle.
                FreeImage(sprites[1]);
                sprites[1] = LoadImageFile("PAMU\\tinted.bmp");
                DrawImage(10, 10, sprites[1], 1);
            }
            PresentFrame();
        }
        return shown;
    };
    for (int drawEvery : {1, 3}) {
        const std::vector<uint64_t> afresh = play(drawEvery, true);
        const std::vector<uint64_t> kept = play(drawEvery, false);
        ASSERT_EQ(kept.size(), afresh.size());
        for (size_t i = 0; i < kept.size(); i++)
            if (kept[i] != afresh[i]) {
                ADD_FAILURE() << "frame " << i << " differs, drawing every " << drawEvery;
                break;
            }
    }
}

// A keyed draw visits only the picture's visible box; a picture with wide transparent margins
// shows exactly as the same picture without them, turned, scaled, mirrored and blended, also
// when the edge of what it shows is cut by the frame.
TEST_F(DrawTest, TransparentMarginsChangeNothingThatShows) {
    constexpr int Left = 7, Top = 3, Right = 11, Bottom = 5, W = 20, H = 14;
    auto content = [](int x, int y) {
        if (x == 0 || y == 0 || x == W - 1 || y == H - 1)
            return Red;
        if ((x + y) % 5 == 0)
            return Green; // keyed inside
        return 0xFF000000u | static_cast<uint32_t>((x * 12) << 8 | (y * 18));
    };
    WriteFile("PAMU/bare.bmp", MakeBmp(W, H, content));
    WriteFile("PAMU/margins.png", MakePng(Left + W + Right, Top + H + Bottom, [&](int x, int y) {
                  const int cx = x - Left, cy = y - Top;
                  return cx < 0 || cy < 0 || cx >= W || cy >= H ? 0x00123456u : content(cx, cy);
              }));
    const int bare = LoadImageFile("PAMU\\bare.bmp");
    const int margins = LoadImageFile("PAMU\\margins.png");
    ASSERT_GT(bare, 0);
    ASSERT_GT(margins, 0);
    std::mt19937 random(99);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const double scales[] = {1.0, 0.5, 2.0, 1.5, 3.0};
    const double angles[] = {0.0, 1e-17, 0.3, -1.2, 2.5, 3.14159};
    for (int i = 0; i < 200; i++) {
        const int x = pick(700) - 30, y = pick(540) - 30, mirrored = pick(2);
        const int cx = pick(40) - 5, cy = pick(30) - 5, blend = pick(2) ? 255 : pick(256);
        const double scale = scales[pick(5)], angle = angles[pick(6)];
        std::vector<uint32_t> shown[2];
        for (int k = 0; k < 2; k++) {
            ClearFrame();
            FillRect(0, 0, 640, 480, 0x404040u);
            SetBlendMode(blend == 255 ? 0 : 1, blend);
            if (k == 0)
                DrawImageRotated(x, y, cx, cy, scale, angle, margins, 1, mirrored);
            else
                DrawImageRotated(x, y, cx - (mirrored ? Right : Left), cy - Top, scale, angle, bare,
                                 1, mirrored);
            SetBlendMode(0, 0);
            shown[k] = ShownFrame();
        }
        if (shown[0] != shown[1]) {
            ADD_FAILURE() << "draw " << i << ": at " << x << "," << y << " centre " << cx << ","
                          << cy << " scale " << scale << " angle " << angle << " mirrored "
                          << mirrored << " blend " << blend;
            break;
        }
    }
}

// A frame's wait hands its changes to the display ahead of presenting; what is drawn after
// the wait, or nothing before it, still shows as drawn.
TEST_F(DrawTest, WhatIsDrawnAfterAFramesWaitStillShows) {
    const int image = MarkedImage();
    ClearFrame();
    DrawImage(0, 0, image, 0);
    WaitMs(16);
    DrawImage(100, 100, image, 0);
    EXPECT_EQ(Pixel(5, 5), 0xFFFFFFu);
    EXPECT_EQ(Pixel(110, 120), 0xFF0000u);

    ClearFrame();
    WaitMs(16);
    DrawImage(300, 300, image, 0);
    EXPECT_EQ(Pixel(5, 5), 0u)
        << "the frame before was cleared, though nothing was drawn before the wait";
    EXPECT_EQ(Pixel(110, 120), 0u);
    EXPECT_EQ(Pixel(310, 320), 0xFF0000u);
}

TEST_F(DrawTest, ColoursAndLines) {
    EXPECT_EQ(MakeColor(0, 0, 0), 0);
    DrawLine(10, 10, 20, 10, MakeColor(0, 255, 0), 1);
    EXPECT_EQ(Pixel(10, 10), 0x00FF00u);
    EXPECT_EQ(Pixel(19, 10), 0x00FF00u);
    EXPECT_EQ(Pixel(20, 10), 0u) << "the end point is not drawn";
    EXPECT_EQ(Pixel(15, 11), 0u);
}

TEST_F(DrawTest, UndecodablePicturesFailQuietly) {
    WriteFile("PAMU/bad.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3});
    WriteFile("PAMU/bad.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0});
    WriteFile("PAMU/bad.bmp", {'B', 'M', 1});
    WriteFile("PAMU/text.png", {'h', 'e', 'l', 'l', 'o'});
    for (const char* path :
         {"PAMU\\bad.png", "PAMU\\bad.jpg", "PAMU\\bad.bmp", "PAMU\\text.png", "PAMU\\missing.png"})
        EXPECT_EQ(LoadImageFile(path), -1) << path;
}

TEST_F(DrawTest, FramesBetweenCompositedOnesRunTheirDrawsWithoutPixels) {
    HeadlessConfig config;
    config.drawEvery = 3;
    std::vector<uint32_t> shown;
    config.onPresent = [&](int, const uint32_t* pixels) { shown.push_back(pixels[5 * 640 + 5]); };
    RestartKit(config);
    const int image = MarkedImage();
    // Frame n draws the picture at (n, 0): its white covers (5, 5) from frame 0 to 5 only.
    for (int frame = 0; frame < 8; frame++) {
        ClearFrame();
        EXPECT_EQ(DrawImage(frame, 0, image, 0), 0) << "a draw still checks its picture";
        FillRect(0, 0, 1, 1, 0xFF0000u);
        PresentFrame();
    }
    EXPECT_EQ(shown, (std::vector<uint32_t>{0xFFFFFFu, 0xFFFFFFu, 0xFFFFFFu, 0xFFFFFFu, 0xFFFFFFu,
                                            0xFFFFFFu, 0u, 0u}));
    EXPECT_EQ(PresentedPixel(6, 5), 0xFFFFFFu) << "frame 6 was the last composited";
    EXPECT_EQ(PresentedPixel(5, 5), 0u);
    EXPECT_EQ(PresentedPixel(0, 0), 0xFF0000u);
}

#include "kit/window_layout.h"

#include <algorithm>
#include <cmath>

#include "kit/backend.h"

namespace {

// Division that rounds towards minus infinity, so that the bar left of the picture maps to
// negative game pixels rather than to column 0.
long long FloorDivide(long long a, long long b) {
    const long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

PictureLayout FitPicture(int areaWidth, int areaHeight, bool smooth) {
    PictureLayout layout{};
    const int step = std::max(1, std::min(areaWidth / ScreenWidth, areaHeight / ScreenHeight));
    layout.scale = step;
    layout.width = ScreenWidth * step;
    layout.height = ScreenHeight * step;
    if (smooth && areaWidth >= ScreenWidth && areaHeight >= ScreenHeight) {
        // The wider side limits: 4:3 in whole pixels, never wider or taller than the area.
        if (static_cast<long long>(areaWidth) * ScreenHeight <=
            static_cast<long long>(areaHeight) * ScreenWidth) {
            layout.width = areaWidth;
            layout.height =
                static_cast<int>(static_cast<long long>(areaWidth) * ScreenHeight / ScreenWidth);
        } else {
            layout.height = areaHeight;
            layout.width =
                static_cast<int>(static_cast<long long>(areaHeight) * ScreenWidth / ScreenHeight);
        }
    }
    // Halves rounded down, so that an odd bar leaves its extra pixel right and below.
    layout.x = static_cast<int>(FloorDivide(static_cast<long long>(areaWidth) - layout.width, 2));
    layout.y = static_cast<int>(FloorDivide(static_cast<long long>(areaHeight) - layout.height, 2));
    return layout;
}

void PointerToGame(const PictureLayout& layout, int windowX, int windowY, int windowWidth,
                   int windowHeight, int drawableWidth, int drawableHeight, int* gameX,
                   int* gameY) {
    // Window coordinates to drawable pixels (the pixel the pointer's point falls in), then
    // to the picture's own pixels.
    const long long px =
        windowWidth > 0 ? FloorDivide(static_cast<long long>(windowX) * drawableWidth, windowWidth)
                        : windowX;
    const long long py =
        windowHeight > 0
            ? FloorDivide(static_cast<long long>(windowY) * drawableHeight, windowHeight)
            : windowY;
    const int width = std::max(layout.width, 1);
    const int height = std::max(layout.height, 1);
    *gameX = static_cast<int>(FloorDivide((px - layout.x) * ScreenWidth, width));
    *gameY = static_cast<int>(FloorDivide((py - layout.y) * ScreenHeight, height));
}

void GameToWindow(const PictureLayout& layout, int gameX, int gameY, int windowWidth,
                  int windowHeight, int drawableWidth, int drawableHeight, int* windowX,
                  int* windowY) {
    const long long px =
        layout.x + FloorDivide(static_cast<long long>(gameX) * layout.width, ScreenWidth);
    const long long py =
        layout.y + FloorDivide(static_cast<long long>(gameY) * layout.height, ScreenHeight);
    *windowX =
        static_cast<int>(drawableWidth > 0 ? FloorDivide(px * windowWidth, drawableWidth) : px);
    *windowY =
        static_cast<int>(drawableHeight > 0 ? FloorDivide(py * windowHeight, drawableHeight) : py);
}

int StepForDisplay(float dotsPerInch, int displayWidth, int displayHeight) {
    const int wanted = dotsPerInch > 0 ? static_cast<int>(std::lround(dotsPerInch / 96.0f)) : 1;
    // Leave room for the window's frame: a step that would fill the display is too big.
    const int fits =
        std::min((displayWidth - 1) / ScreenWidth, (displayHeight - 81) / ScreenHeight);
    return std::max(1, std::min(wanted, fits));
}

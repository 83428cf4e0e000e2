// The compositor: every picture, line and glyph is drawn here into one 640x480 frame in
// memory, so the window and the headless twin show the same pixels.
#include "frame/platform/draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frame/platform/backend.h"
#include "frame/platform/images.h"

namespace {

// The frame in 0x00RRGGBB pixels, row by row, so pixel (x, y) is at y * ScreenWidth + x. Every
// draw writes here, and PresentFrame hands the whole array to the backend.
uint32_t frame[ScreenWidth * ScreenHeight];

// Only blendMode 1 lowers opacity, by blendAmount (0..255); any other mode draws at full opacity.
// Each brightness entry (0..255) scales one source channel, and 255 leaves it unchanged.
struct DrawState {
    int blendMode;
    int blendAmount;
    int brightness[3];
};
// These start-up values match the ones ResetDrawing restores: no blend, full brightness.
DrawState drawState = {0, 0, {255, 255, 255}};

// x / 255 rounded, for x in 0..65025.
inline uint32_t Div255(uint32_t x) {
    // Rounds to nearest. For example, 65025 gives (65153 * 257) >> 16 = 255, 128 gives 1, and 127
    // gives 0.
    return ((x + 128) * 257) >> 16;
}

// Opacity that the blend mode lends to every drawn pixel.
int BlendOpacity() {
    return drawState.blendMode == 1 ? drawState.blendAmount : 255;
}

// Writes one source pixel of opacity alpha (0..255) under the draw brightness.
struct PixelWriter {
    int opacity;
    bool plainColour;
    uint32_t bright[3];

    // Takes a snapshot of the draw state, so each draw builds its own writer after the settings it
    // must follow. plainColour is true only when all three brightnesses are 255, which lets Put
    // skip the multiplies.
    PixelWriter() : opacity(BlendOpacity()) {
        plainColour = true;
        for (int i = 0; i < 3; i++) {
            bright[i] = static_cast<uint32_t>(drawState.brightness[i]);
            plainColour = plainColour && bright[i] == 255;
        }
    }

    inline void Put(uint32_t* dst, uint32_t rgb, uint32_t alpha) const {
        // The source alpha is scaled by the blend opacity. For example, alpha 255 at opacity 128
        // gives Div255(32640) = 128.
        const uint32_t a = opacity == 255 ? alpha : Div255(alpha * opacity);
        // A fully transparent result leaves the destination untouched.
        if (a == 0)
            return;
        uint32_t r = rgb >> 16 & 255, g = rgb >> 8 & 255, b = rgb & 255;
        // Brightness dims only the source colour, before blending, so what lies beneath is not
        // darkened.
        if (!plainColour) {
            r = Div255(r * bright[0]);
            g = Div255(g * bright[1]);
            b = Div255(b * bright[2]);
        }
        // An opaque pixel overwrites the destination without reading it.
        if (a == 255) {
            *dst = r << 16 | g << 8 | b;
            return;
        }
        // Each channel becomes (src * a + dst * (255 - a)) / 255. For example, red 200 over 100 at
        // a = 128 gives Div255(38300) = 150.
        const uint32_t d = *dst, inv = 255 - a;
        r = Div255(r * a + (d >> 16 & 255) * inv);
        g = Div255(g * a + (d >> 8 & 255) * inv);
        b = Div255(b * a + (d & 255) * inv);
        *dst = r << 16 | g << 8 | b;
    }
};

inline uint32_t SourceAlpha(uint32_t pixel, int transparent) {
    // With transparency on, the top byte is the alpha. Otherwise the pixel is opaque whatever its
    // top byte holds.
    return transparent ? pixel >> 24 : 255;
}

// Unrotated draws, scaled or not: each screen column and row maps to one picture column
// and row, worked out once per draw.
void DrawUnrotated(const Image& image, double left, double top, double scale, int transparent,
                   int mirrored) {
    // floor and ceil take in pixels the picture only partly covers, and the result is clipped to
    // the screen.
    const int x0 = std::max(0, static_cast<int>(std::floor(left)));
    const int x1 = std::min(ScreenWidth, static_cast<int>(std::ceil(left + scale * image.width)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int y1 = std::min(ScreenHeight, static_cast<int>(std::ceil(top + scale * image.height)));
    // A picture wholly off screen, or one of zero size, draws nothing.
    if (x0 >= x1 || y0 >= y1)
        return;
    // Indexed by screen x. Only x0..x1-1 are filled, and only those are read.
    int columns[ScreenWidth];
    for (int x = x0; x < x1; x++) {
        // The pixel centre decides the sample. For example, with left 10 and scale 2, screen x 13
        // gives (13.5 - 10) / 2 = 1.75, which is column 1. Mirroring counts that column from the
        // right edge.
        const int c = static_cast<int>(std::floor((x + 0.5 - left) / scale));
        // -1 marks screen columns that ceil rounding added past the picture edge.
        columns[x] = c < 0 || c >= image.width ? -1 : mirrored ? image.width - 1 - c : c;
    }
    const PixelWriter writer;
    for (int y = y0; y < y1; y++) {
        const int row = static_cast<int>(std::floor((y + 0.5 - top) / scale));
        if (row < 0 || row >= image.height)
            continue;
        const uint32_t* src = &image.pixels[static_cast<size_t>(row) * image.width];
        uint32_t* dst = &frame[y * ScreenWidth];
        for (int x = x0; x < x1; x++) {
            if (columns[x] < 0)
                continue;
            const uint32_t p = src[columns[x]];
            writer.Put(&dst[x], p, SourceAlpha(p, transparent));
        }
    }
}

// Rotated draws: each screen pixel centre is turned back into the picture, stepping in
// 16.16 fixed point along a row.
void DrawTurned(const Image& image, int x, int y, int cx, int cy, double scale, double angle,
                int transparent, int mirrored) {
    // A picture offset (u, v) from the centre (cx, cy) lands on screen at (x, y) plus the offset,
    // rotated by angle and scaled.
    const double c = std::cos(angle), s = std::sin(angle);
    // Corners of the picture on screen, to bound the work.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    // Bit 0 of the corner picks the width or 0 for u, and bit 1 picks the height or 0 for v.
    for (int corner = 0; corner < 4; corner++) {
        const double u = ((corner & 1) ? image.width : 0) - cx;
        const double v = ((corner & 2) ? image.height : 0) - cy;
        const double sx = x + scale * (u * c - v * s);
        const double sy = y + scale * (u * s + v * c);
        minX = std::min(minX, sx);
        maxX = std::max(maxX, sx);
        minY = std::min(minY, sy);
        maxY = std::max(maxY, sy);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(ScreenWidth, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(ScreenHeight, static_cast<int>(std::ceil(maxY)));
    if (x0 >= x1 || y0 >= y1)
        return;
    // Moving one screen pixel right moves the picture sample by cos/scale in u and by -sin/scale
    // in v. Both steps are held in 16.16 fixed point.
    const double one = 65536.0;
    const int64_t stepU = std::llround(c / scale * one);
    const int64_t stepV = std::llround(-s / scale * one);
    // The picture size in 16.16. A u at or past limitU lies beyond the right edge.
    const int64_t limitU = static_cast<int64_t>(image.width) << 16;
    const int64_t limitV = static_cast<int64_t>(image.height) << 16;
    const PixelWriter writer;
    for (int sy = y0; sy < y1; sy++) {
        // Each row restarts from the exact inverse rotation at the centre of pixel x0, so stepping
        // error never carries from one row to the next.
        const double dx = x0 + 0.5 - x, dy = sy + 0.5 - y;
        int64_t u = static_cast<int64_t>(std::floor(((dx * c + dy * s) / scale + cx) * one));
        int64_t v = static_cast<int64_t>(std::floor(((-dx * s + dy * c) / scale + cy) * one));
        uint32_t* dst = &frame[sy * ScreenWidth];
        for (int sx = x0; sx < x1; sx++, u += stepU, v += stepV) {
            // Negative positions are tested before shifting, because their shifted value would not
            // be a valid column or row.
            if (u < 0 || v < 0 || u >= limitU || v >= limitV)
                continue;
            // The integer part of u is the column. Mirroring flips it after sampling, so the
            // picture turns about its own vertical centre line.
            int col = static_cast<int>(u >> 16);
            if (mirrored)
                col = image.width - 1 - col;
            const uint32_t p = image.pixels[static_cast<size_t>(v >> 16) * image.width + col];
            writer.Put(&dst[sx], p, SourceAlpha(p, transparent));
        }
    }
}

} // namespace

const uint32_t* FramePixels() {
    return frame;
}

// Restores the default blend and brightness and clears the frame to black. frameOpen is left as it
// is.
void ResetDrawing() {
    drawState = DrawState{0, 0, {255, 255, 255}};
    std::memset(frame, 0, sizeof frame);
}

// Set to 1 by ClearFrame and back to 0 by PresentFrame. The window backend adds it to its present
// count to stamp recorded input with the frame being built.
int frameOpen = 0;

int ClearFrame() {
    std::memset(frame, 0, sizeof frame);
    frameOpen = 1;
    return 0;
}

// The frame closes even with no backend chosen; in that case nothing is shown.
int PresentFrame() {
    frameOpen = 0;
    if (backend)
        backend->present(frame);
    return 0;
}

// The mode is stored as given, and only the amount is clamped to 0..255.
int SetBlendMode(int mode, int amount) {
    drawState.blendMode = mode;
    drawState.blendAmount = std::clamp(amount, 0, 255);
    return 0;
}

int SetDrawBrightness(int red, int green, int blue) {
    drawState.brightness[0] = std::clamp(red, 0, 255);
    drawState.brightness[1] = std::clamp(green, 0, 255);
    drawState.brightness[2] = std::clamp(blue, 0, 255);
    return 0;
}

// Each channel is masked, not clamped, to its low 8 bits. For example, 256 becomes 0, -1 becomes
// 255, and (255, 128, 0) gives 0xFF8000.
int MakeColor(int red, int green, int blue) {
    return (red & 255) << 16 | (green & 255) << 8 | (blue & 255);
}

// Returns -1 for an unknown image. The picture is drawn unscaled and unmirrored with its top-left
// corner at (x, y).
int DrawImage(int x, int y, int image, int transparent) {
    const Image* img = FindImage(image);
    if (!img)
        return -1;
    DrawUnrotated(*img, x, y, 1.0, transparent, 0);
    return 0;
}

int DrawImageRotated(int x, int y, int centerX, int centerY, double scale, double angle, int image,
                     int transparent, int mirrored) {
    const Image* img = FindImage(image);
    if (!img)
        return -1;
    // A scale that is zero, negative, NaN or infinite, or an angle that is not finite, draws
    // nothing but still returns 0.
    if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(angle))
        return 0;
    // An angle of exactly 0 takes the faster path, shifted so the centre point lands on (x, y).
    // For example, centre (10, 20) at scale 2 drawn at (100, 100) starts at (80, 60).
    if (angle == 0)
        DrawUnrotated(*img, x - scale * centerX, y - scale * centerY, scale, transparent, mirrored);
    else
        DrawTurned(*img, x, y, centerX, centerY, scale, angle, transparent, mirrored);
    return 0;
}

int DrawLine(int x1, int y1, int x2, int y2, int colour, int thickness) {
    // Bresenham from the first point up to, not including, the second; a thicker line is
    // a square brush of that many pixels.
    const int t = std::max(1, thickness);
    // dy is kept negative, so err = dx + dy tracks both axes. When e2 >= dy the line steps in x,
    // when e2 <= dx it steps in y, and when both hold it steps diagonally. Two equal points draw
    // nothing.
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    while (x != x2 || y != y2) {
        // The brush is centred on the point. An odd t = 3 reaches 1 pixel each way; an even t = 4
        // also starts 1 back, so it reaches one pixel further right and down. FillRect drops the
        // colour's top byte.
        FillRect(x - (t - 1) / 2, y - (t - 1) / 2, t, t, static_cast<uint32_t>(colour));
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return 0;
}

// The rectangle is clipped to the screen, and a zero or negative width or height fills nothing.
// Pixels go in at full alpha, so only the blend opacity and brightness soften them.
void FillRect(int x, int y, int w, int h, uint32_t rgb) {
    const int x0 = std::max(0, x), x1 = std::min(ScreenWidth, x + w);
    const int y0 = std::max(0, y), y1 = std::min(ScreenHeight, y + h);
    const PixelWriter writer;
    for (int row = y0; row < y1; row++)
        for (int col = x0; col < x1; col++)
            writer.Put(&frame[row * ScreenWidth + col], rgb & 0xFFFFFF, 255);
}

// The mask is row-major with stride w. Indexing it by (row - y) and (col - x) keeps the sample
// aligned when clipping cuts off its left or top edge.
void DrawCoverageMask(int x, int y, const uint8_t* mask, int w, int h, uint32_t rgb) {
    const int x0 = std::max(0, x), x1 = std::min(ScreenWidth, x + w);
    const int y0 = std::max(0, y), y1 = std::min(ScreenHeight, y + h);
    const PixelWriter writer;
    for (int row = y0; row < y1; row++) {
        // The mask row for screen row `row` starts at (row - y) * w.
        const uint8_t* m = &mask[(row - y) * w];
        for (int col = x0; col < x1; col++)
            writer.Put(&frame[row * ScreenWidth + col], rgb & 0xFFFFFF, m[col - x]);
    }
}

// The compositor: every picture, line and glyph is drawn here into one 640x480 frame in
// memory, so the window and the headless twin show the same pixels.
#include "kit/draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kit/backend.h"
#include "kit/frame_changes.h"
#include "kit/images.h"
#include "kit/input_journal.h"
#include "kit/kit.h"
#include "kit/span_kernels.h"

namespace {

uint32_t frame[ScreenWidth * ScreenHeight];
// Off while a frame whose pixels nobody looks at is drawn: every draw is still checked,
// but no pixel is written.
bool compositing = true;

// ClearFrame only marks the frame; its first draw clears it, unless that draw covers every
// pixel with opaque colour: the room's background. When that cover is the one the frame
// already holds, only what was drawn over it since is drawn again, and the window compares
// only what changed. An idle room redraws and compares the creature's corner, not 1.2 MB.
bool clearPending = false;

// A full-frame opaque draw, by its picture's load and where it lies.
struct Cover {
    uint64_t picture; // 0: the frame holds no known cover
    double left;
    double top;
    double scale;
    int mirrored;
};
Cover heldCover = {};
// Drawn since the held cover was drawn, and changed since the backend last took the frame.
FrameDamage drawnOverCover = NoDamage();
FrameDamage changesNotTaken = WholeFrameDamage();

// Every draw calls this before it writes pixels inside box.
void WillDraw(const FrameRegion& box) {
    if (clearPending) {
        std::memset(frame, 0, sizeof frame);
        clearPending = false;
        heldCover.picture = 0;
        changesNotTaken = WholeFrameDamage();
    }
    AddDamage(&drawnOverCover, box);
    AddDamage(&changesNotTaken, box);
}

// The first draw of a frame covers it; returns the part of it to draw.
FrameDamage StartCover(const Cover& cover) {
    const Cover& held = heldCover;
    const bool same = held.picture != 0 && cover.picture == held.picture &&
                      cover.left == held.left && cover.top == held.top &&
                      cover.scale == held.scale && cover.mirrored == held.mirrored;
    const FrameDamage redraw = same ? drawnOverCover : WholeFrameDamage();
    clearPending = false;
    heldCover = cover;
    drawnOverCover = NoDamage();
    AddDamage(&changesNotTaken, redraw);
    return redraw;
}

// The fastest kernels the build and the processor have.
SpanKernels spanKernels = BestSpanKernels();

struct DrawState {
    int blendMode;
    int blendAmount;
    int brightness[3];
};
DrawState drawState = {0, 0, {255, 255, 255}};

// x / 255 rounded, for x in 0..65025.
inline uint32_t Div255(uint32_t x) {
    return ((x + 128) * 257) >> 16;
}

// src over dst at opacity a (0..255), all three channels rounded like Div255; red and
// blue travel together in one word.
inline uint32_t Mix(uint32_t src, uint32_t dst, uint32_t a) {
    const uint32_t inv = 255 - a;
    uint32_t rb = (src & 0xFF00FF) * a + (dst & 0xFF00FF) * inv + 0x00800080;
    rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    uint32_t g = (src >> 8 & 255) * a + (dst >> 8 & 255) * inv + 128;
    g = (g + (g >> 8)) >> 8;
    return rb | g << 8;
}

// Opacity that the blend mode lends to every drawn pixel.
int BlendOpacity() {
    return drawState.blendMode == 1 ? drawState.blendAmount : 255;
}

// Writes source pixels of a given alpha under the blend mode and draw brightness, both
// folded into tables once per draw.
struct PixelWriter {
    bool plainColour;
    uint8_t opacityOf[256];
    uint8_t shade[3][256];

    PixelWriter() {
        const uint32_t opacity = static_cast<uint32_t>(BlendOpacity());
        for (uint32_t a = 0; a < 256; a++)
            opacityOf[a] = static_cast<uint8_t>(Div255(a * opacity));
        plainColour = true;
        for (int c = 0; c < 3; c++) {
            const uint32_t bright = static_cast<uint32_t>(drawState.brightness[c]);
            plainColour = plainColour && bright == 255;
            for (uint32_t v = 0; v < 256; v++)
                shade[c][v] = static_cast<uint8_t>(Div255(v * bright));
        }
    }

    inline void Put(uint32_t* dst, uint32_t rgb, uint32_t alpha) const {
        const uint32_t a = opacityOf[alpha & 255];
        if (a == 0)
            return;
        if (!plainColour)
            rgb = static_cast<uint32_t>(shade[0][rgb >> 16 & 255]) << 16 |
                  static_cast<uint32_t>(shade[1][rgb >> 8 & 255]) << 8 | shade[2][rgb & 255];
        *dst = a == 255 ? (rgb & 0xFFFFFF) : Mix(rgb, *dst, a);
    }
};

// The writer for the current blend mode and brightness, made again only when they change
// (text draws thousands of small pieces a frame).
const PixelWriter& CurrentWriter() {
    static PixelWriter writer;
    static DrawState madeFor = {0, 0, {255, 255, 255}};
    const DrawState& now = drawState;
    if (now.blendMode != madeFor.blendMode || now.blendAmount != madeFor.blendAmount ||
        now.brightness[0] != madeFor.brightness[0] || now.brightness[1] != madeFor.brightness[1] ||
        now.brightness[2] != madeFor.brightness[2]) {
        writer = PixelWriter();
        madeFor = now;
    }
    return writer;
}

// Copies n source pixels (0xAARRGGBB) to dst without their alpha. The two spans never overlap,
// which lets the compiler copy several pixels at a time.
void CopySpanOpaque(uint32_t* __restrict dst, const uint32_t* __restrict src, int n) {
    for (int i = 0; i < n; i++)
        dst[i] = src[i] & 0xFFFFFF;
}

// Draws n source pixels (0xAARRGGBB, alpha taken as 255 when forceOpaque is 0xFF000000)
// over dst under the blend mode and draw brightness; the vector kernels take what they can
// and the writer the rest, with the same arithmetic.
void CompositeSpan(uint32_t* dst, const uint32_t* src, int n, uint32_t forceOpaque,
                   const PixelWriter& writer) {
    // An opaque picture at full blend and brightness covers what is under it: its colours are
    // copied as they are, as the writer would write them.
    if (forceOpaque && writer.plainColour && BlendOpacity() == 255) {
        CopySpanOpaque(dst, src, n);
        return;
    }
    int done = 0;
    if (spanKernels != SpanKernels::Scalar) {
        SpanFactors f;
        f.opacity = static_cast<short>(BlendOpacity());
        f.shade = !writer.plainColour;
        for (int p = 0; p < 2; p++) {
            for (int c = 0; c < 3; c++)
                f.bright[4 * p + c] = static_cast<short>(drawState.brightness[2 - c]);
            f.bright[4 * p + 3] = 255;
        }
        done = CompositeSpanVector(spanKernels, dst, src, n, forceOpaque, f);
    }
    for (int i = done; i < n; i++)
        writer.Put(&dst[i], src[i], (src[i] | forceOpaque) >> 24);
}

// The steps t in [*first, *last) for which f0 + t * step lies in 0..limit-1.
void ClipSpan(int64_t f0, int64_t step, int64_t limit, int* first, int* last) {
    auto floorDiv = [](int64_t a, int64_t b) {
        return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
    };
    int64_t lo, hi; // t in [lo, hi)
    if (step == 0) {
        if (f0 < 0 || f0 >= limit)
            *last = *first;
        return;
    }
    if (step > 0) {
        lo = -floorDiv(f0, step); // smallest t with f0 + t*step >= 0
        hi =
            floorDiv(limit - 1 - f0, step) + 1; // largest t with f0 + t*step <= limit - 1, plus one
    } else {
        lo = -floorDiv(f0 - (limit - 1), step);
        hi = floorDiv(f0, -step) + 1;
    }
    *first = static_cast<int>(std::max<int64_t>(*first, lo));
    *last = static_cast<int>(std::min<int64_t>(*last, hi));
    if (*last < *first)
        *last = *first;
}

// Unrotated draws, scaled or not: each screen column and row maps to one picture column
// and row, worked out once per draw.
void DrawUnrotated(const Image& image, double left, double top, double scale, int transparent,
                   int mirrored) {
    if (!compositing)
        return;
    int x0 = std::max(0, static_cast<int>(std::floor(left)));
    int x1 = std::min(ScreenWidth, static_cast<int>(std::ceil(left + scale * image.width)));
    int y0 = std::max(0, static_cast<int>(std::floor(top)));
    int y1 = std::min(ScreenHeight, static_cast<int>(std::ceil(top + scale * image.height)));
    if (x0 >= x1 || y0 >= y1)
        return;
    int columns[ScreenWidth];
    bool everyColumn = true;
    for (int x = x0; x < x1; x++) {
        const int c = static_cast<int>(std::floor((x + 0.5 - left) / scale));
        columns[x] = c < 0 || c >= image.width ? -1 : mirrored ? image.width - 1 - c : c;
        everyColumn = everyColumn && columns[x] >= 0;
    }
    auto rowOf = [&](int y) { return static_cast<int>(std::floor((y + 0.5 - top) / scale)); };
    const PixelWriter& writer = CurrentWriter();
    const uint32_t forceOpaque = transparent ? 0 : 0xFF000000u;
    // Rows grow with y, so the first and last screen rows tell whether every row is inside.
    const bool covers = forceOpaque && writer.plainColour && BlendOpacity() == 255 && x0 == 0 &&
                        x1 == ScreenWidth && y0 == 0 && y1 == ScreenHeight && everyColumn &&
                        rowOf(0) >= 0 && rowOf(ScreenHeight - 1) < image.height;
    if (transparent) {
        // A keyed draw shows nothing outside the picture's visible box.
        auto shows = [&](int column) {
            return column >= image.visibleLeft && column < image.visibleRight;
        };
        auto showsRow = [&](int row) {
            return row >= image.visibleTop && row < image.visibleBottom;
        };
        while (x0 < x1 && !shows(columns[x0]))
            x0++;
        while (x1 > x0 && !shows(columns[x1 - 1]))
            x1--;
        while (y0 < y1 && !showsRow(rowOf(y0)))
            y0++;
        while (y1 > y0 && !showsRow(rowOf(y1 - 1)))
            y1--;
        if (x0 >= x1 || y0 >= y1)
            return;
    }
    // Each band of rows is drawn from columns left to right: all of the draw, or for a cover
    // the frame already holds, only where something else was drawn over it.
    FrameDamage bands;
    if (covers && clearPending) {
        bands = StartCover(Cover{image.serial, left, top, scale, mirrored});
    } else {
        bands = NoDamage();
        AddDamage(&bands, FrameRegion{x0, y0, x1, y1});
        WillDraw(FrameRegion{x0, y0, x1, y1});
    }
    uint32_t span[ScreenWidth];
    for (int y = y0; y < y1; y++) {
        const int row = rowOf(y);
        const int from = std::max<int>(x0, bands.left[y / ChangeBandRows]);
        const int to = std::min<int>(x1, bands.right[y / ChangeBandRows]);
        if (row < 0 || row >= image.height || from >= to)
            continue;
        const uint32_t* src = &image.pixels[static_cast<size_t>(row) * image.width];
        // An unscaled, unmirrored row is used in place; others are gathered first.
        const bool inPlace =
            scale == 1.0 && !mirrored && columns[from] >= 0 && columns[to - 1] >= 0;
        if (!inPlace)
            for (int x = from; x < to; x++)
                span[x - from] = columns[x] < 0 ? 0 : src[columns[x]];
        CompositeSpan(&frame[y * ScreenWidth + from], inPlace ? src + columns[from] : span,
                      to - from, forceOpaque, writer);
    }
}

// Fetches n picture pixels along a row of a turned draw, with u and v (16.16 fixed point)
// already known to stay inside the picture for all n steps.
void GatherTurned(uint32_t* span, const uint32_t* pixels, int64_t width, int64_t u, int64_t du,
                  int64_t v, int64_t dv, int n) {
    for (int t = 0; t < n; t++, u += du, v += dv)
        span[t] = pixels[(v >> 16) * width + (u >> 16)];
}

// Rotated draws: each screen pixel centre is turned back into the picture, stepping in
// 16.16 fixed point along a row.
void DrawTurned(const Image& image, int x, int y, int cx, int cy, double scale, double angle,
                int transparent, int mirrored) {
    if (!compositing)
        return;
    // Only the part of the picture that can show is visited: for a keyed draw, its visible
    // box, whose columns a mirrored draw takes from the other side (u below is unmirrored).
    int areaLeft = 0, areaTop = 0, areaRight = image.width, areaBottom = image.height;
    if (transparent) {
        areaLeft = mirrored ? image.width - image.visibleRight : image.visibleLeft;
        areaRight = mirrored ? image.width - image.visibleLeft : image.visibleRight;
        areaTop = image.visibleTop;
        areaBottom = image.visibleBottom;
        if (areaLeft >= areaRight || areaTop >= areaBottom)
            return;
    }
    const double c = std::cos(angle), s = std::sin(angle);
    // Corners of that part on screen, to bound the work.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int corner = 0; corner < 4; corner++) {
        const double u = ((corner & 1) ? areaRight : areaLeft) - cx;
        const double v = ((corner & 2) ? areaBottom : areaTop) - cy;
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
    const double one = 65536.0;
    const int64_t stepU = std::llround(c / scale * one);
    const int64_t stepV = std::llround(-s / scale * one);
    const int64_t limitU = static_cast<int64_t>(image.width) << 16;
    const int64_t lowU = static_cast<int64_t>(areaLeft) << 16;
    const int64_t highU = static_cast<int64_t>(areaRight) << 16;
    const int64_t lowV = static_cast<int64_t>(areaTop) << 16;
    const int64_t highV = static_cast<int64_t>(areaBottom) << 16;
    const PixelWriter& writer = CurrentWriter();
    const uint32_t forceOpaque = transparent ? 0 : 0xFF000000u;
    WillDraw(FrameRegion{x0, y0, x1, y1});
    const uint32_t* pixels = image.pixels.data();
    const int64_t width = image.width;
    uint32_t span[ScreenWidth];
    for (int sy = y0; sy < y1; sy++) {
        const double dx = x0 + 0.5 - x, dy = sy + 0.5 - y;
        int64_t u = static_cast<int64_t>(std::floor(((dx * c + dy * s) / scale + cx) * one));
        int64_t v = static_cast<int64_t>(std::floor(((-dx * s + dy * c) / scale + cy) * one));
        // Only the stretch of the row that falls inside that part is visited.
        int first = 0, last = x1 - x0;
        ClipSpan(u - lowU, stepU, highU - lowU, &first, &last);
        ClipSpan(v - lowV, stepV, highV - lowV, &first, &last);
        if (first >= last)
            continue;
        u += stepU * first;
        v += stepV * first;
        // u and v move in straight lines, so with both ends inside the picture every
        // step between them is too.
        const int n = last - first;
        const int64_t endU = u + stepU * (n - 1), endV = v + stepV * (n - 1);
        if (u < lowU || u >= highU || v < lowV || v >= highV || endU < lowU || endU >= highU ||
            endV < lowV || endV >= highV)
            continue;
        int64_t du = stepU;
        if (mirrored) {
            // Column w - 1 - floor(u) is floor of the mirrored coordinate limit - 1 - u.
            u = limitU - 1 - u;
            du = -stepU;
        }
        const int gathered =
            GatherTurnedVector(spanKernels, span, pixels, width, u, du, v, stepV, n);
        GatherTurned(span + gathered, pixels, width, u + du * gathered, du, v + stepV * gathered,
                     stepV, n - gathered);
        CompositeSpan(&frame[sy * ScreenWidth + x0 + first], span, n, forceOpaque, writer);
    }
}

} // namespace

SpanKernels UseSpanKernels(SpanKernels wanted) {
    const SpanKernels had = spanKernels;
    spanKernels = std::min(wanted, BestSpanKernels());
    return had;
}

void SetCompositing(bool on) {
    if (!on && clearPending)
        WillDraw(FrameRegion{0, 0, 0, 0});
    compositing = on;
}

void ResetDrawing() {
    drawState = DrawState{0, 0, {255, 255, 255}};
    compositing = true;
    clearPending = false;
    heldCover = Cover{};
    drawnOverCover = NoDamage();
    changesNotTaken = WholeFrameDamage();
    std::memset(frame, 0, sizeof frame);
}

int frameOpen = 0;

int ClearFrame() {
    clearPending = compositing;
    frameOpen = 1;
    return 0;
}

void HandOverFrameChanges() {
    if (clearPending)
        WillDraw(FrameRegion{0, 0, 0, 0});
    if (backend)
        backend->prepare(frame, changesNotTaken);
    changesNotTaken = NoDamage();
}

int PresentFrame() {
    frameOpen = 0;
    HandOverFrameChanges();
    if (backend) {
        backend->present(frame);
        InputFramePresented();
    }
    return 0;
}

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

int MakeColor(int red, int green, int blue) {
    return (red & 255) << 16 | (green & 255) << 8 | (blue & 255);
}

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
    if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(angle))
        return 0;
    // A turn that moves no point of the picture by as much as the turned draw's fixed-point
    // step is drawn as no turn: wings that flapped out and back come to rest a rounding error
    // away from 0.
    const double cx = centerX, cy = centerY;
    const double reach = std::hypot(std::max(std::fabs(cx), std::fabs(img->width - cx)),
                                    std::max(std::fabs(cy), std::fabs(img->height - cy)));
    if (std::fabs(angle) * reach < 1.0 / 65536)
        DrawUnrotated(*img, x - scale * centerX, y - scale * centerY, scale, transparent, mirrored);
    else
        DrawTurned(*img, x, y, centerX, centerY, scale, angle, transparent, mirrored);
    return 0;
}

int DrawLine(int x1, int y1, int x2, int y2, int colour, int thickness) {
    // Bresenham from the first point up to, not including, the second; a thicker line is
    // a square brush of that many pixels.
    const int t = std::max(1, thickness);
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    while (x != x2 || y != y2) {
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

void FillRect(int x, int y, int w, int h, uint32_t rgb) {
    if (!compositing)
        return;
    const int x0 = std::max(0, x), x1 = std::min(ScreenWidth, x + w);
    const int y0 = std::max(0, y), y1 = std::min(ScreenHeight, y + h);
    if (x0 >= x1 || y0 >= y1)
        return;
    WillDraw(FrameRegion{x0, y0, x1, y1});
    const PixelWriter& writer = CurrentWriter();
    for (int row = y0; row < y1; row++)
        for (int col = x0; col < x1; col++)
            writer.Put(&frame[row * ScreenWidth + col], rgb & 0xFFFFFF, 255);
}

void DrawCoverageMask(int x, int y, const uint8_t* mask, int w, int h, uint32_t rgb) {
    const int x0 = std::max(0, x), x1 = std::min(ScreenWidth, x + w);
    const int y0 = std::max(0, y), y1 = std::min(ScreenHeight, y + h);
    if (x0 >= x1 || !compositing)
        return;
    WillDraw(FrameRegion{x0, y0, x1, y1});
    // Each row becomes a row of pixels in the colour with the coverage as alpha.
    const PixelWriter& writer = CurrentWriter();
    uint32_t span[ScreenWidth];
    for (int row = y0; row < y1; row++) {
        const uint8_t* m = &mask[(row - y) * w + (x0 - x)];
        for (int col = 0; col < x1 - x0; col++)
            span[col] = static_cast<uint32_t>(m[col]) << 24 | (rgb & 0xFFFFFF);
        CompositeSpan(&frame[row * ScreenWidth + x0], span, x1 - x0, 0, writer);
    }
}

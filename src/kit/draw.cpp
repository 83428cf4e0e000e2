// The compositor: every picture, line and glyph is drawn here into one 640x480 frame in
// memory, so the window and the headless twin show the same pixels.
//
// A draw is not written when it is asked for: the frame's draws are listed, and when the
// frame's changes are handed over (at the frame's wait), the list is compared with the list
// the frame's pixels were drawn from. Only where the two differ is the frame drawn again,
// every draw of the list clipped to that part, so a frame comes out as if drawn afresh. An
// idle room redraws the creature's moving corner, not the buttons or the background around
// it, and a frame that asks for the same draws as the one before draws nothing.
#include "kit/draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "kit/backend.h"
#include "kit/frame_changes.h"
#include "kit/images.h"
#include "kit/input_journal.h"
#include "kit/kit.h"
#include "kit/span_kernels.h"

namespace {

uint32_t frame[ScreenWidth * ScreenHeight];
// Off while a frame whose pixels nobody looks at is drawn: every draw is still checked,
// but none is listed and no pixel is written.
bool compositing = true;

// Changed since the backend last took the frame.
FrameDamage changesNotTaken = WholeFrameDamage();

// The fastest kernels the build and the processor have.
SpanKernels spanKernels = BestSpanKernels();

struct DrawState {
    int blendMode;
    int blendAmount;
    int brightness[3];

    bool operator==(const DrawState& o) const {
        return blendMode == o.blendMode && blendAmount == o.blendAmount &&
               brightness[0] == o.brightness[0] && brightness[1] == o.brightness[1] &&
               brightness[2] == o.brightness[2];
    }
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

// Opacity that a draw's blend mode lends to every pixel it draws.
int BlendOpacity(const DrawState& state) {
    return state.blendMode == 1 ? state.blendAmount : 255;
}

// Writes source pixels of a given alpha under a draw's blend mode and brightness, both
// folded into tables once.
struct PixelWriter {
    DrawState state;
    int opacity;
    bool plainColour;
    uint8_t opacityOf[256];
    uint8_t shade[3][256];

    explicit PixelWriter(const DrawState& madeFor) : state(madeFor) {
        opacity = BlendOpacity(state);
        for (uint32_t a = 0; a < 256; a++)
            opacityOf[a] = static_cast<uint8_t>(Div255(a * static_cast<uint32_t>(opacity)));
        plainColour = true;
        for (int c = 0; c < 3; c++) {
            const uint32_t bright = static_cast<uint32_t>(state.brightness[c]);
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

// The writer for a draw's state, made again only when the state changes (text draws
// thousands of small pieces a frame).
const PixelWriter& WriterFor(const DrawState& state) {
    static PixelWriter writer(DrawState{0, 0, {255, 255, 255}});
    if (!(writer.state == state))
        writer = PixelWriter(state);
    return writer;
}

// Copies n source pixels (0xAARRGGBB) to dst without their alpha. The two spans never overlap,
// which lets the compiler copy several pixels at a time.
void CopySpanOpaque(uint32_t* __restrict dst, const uint32_t* __restrict src, int n) {
    for (int i = 0; i < n; i++)
        dst[i] = src[i] & 0xFFFFFF;
}

// Draws n source pixels (0xAARRGGBB, alpha taken as 255 when forceOpaque is 0xFF000000)
// over dst under the writer's blend mode and brightness; the vector kernels take what they
// can and the writer the rest, with the same arithmetic.
void CompositeSpan(uint32_t* dst, const uint32_t* src, int n, uint32_t forceOpaque,
                   const PixelWriter& writer) {
    // An opaque picture at full blend and brightness covers what is under it: its colours are
    // copied as they are, as the writer would write them.
    if (forceOpaque && writer.plainColour && writer.opacity == 255) {
        CopySpanOpaque(dst, src, n);
        return;
    }
    int done = 0;
    if (spanKernels != SpanKernels::Scalar) {
        SpanFactors f;
        f.opacity = static_cast<short>(writer.opacity);
        f.shade = !writer.plainColour;
        for (int p = 0; p < 2; p++) {
            for (int c = 0; c < 3; c++)
                f.bright[4 * p + c] = static_cast<short>(writer.state.brightness[2 - c]);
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

// One draw as asked for: what it draws, with what, where, and the pixels it may write.
enum class DrawKind { Unrotated, Turned, Fill, Mask };
struct Draw {
    DrawKind kind;
    DrawState state;
    FrameRegion box; // every pixel the draw may write lies inside
    // Pictures.
    const Image* image;
    uint64_t serial;
    int transparent;
    int mirrored;
    double left; // unrotated: the picture's top-left corner
    double top;
    double scale;
    int x; // turned: the point the centre goes to; fills and masks: the top-left corner
    int y;
    int centerX;
    int centerY;
    double angle;
    // Fills and masks.
    int width;
    int height;
    uint32_t rgb;
    const uint8_t* mask;
    uint64_t maskId;
};

bool SameDraw(const Draw& a, const Draw& b) {
    if (a.kind != b.kind || !(a.state == b.state))
        return false;
    switch (a.kind) {
    case DrawKind::Unrotated:
        return a.serial == b.serial && a.transparent == b.transparent && a.mirrored == b.mirrored &&
               a.left == b.left && a.top == b.top && a.scale == b.scale;
    case DrawKind::Turned:
        return a.serial == b.serial && a.transparent == b.transparent && a.mirrored == b.mirrored &&
               a.x == b.x && a.y == b.y && a.centerX == b.centerX && a.centerY == b.centerY &&
               a.scale == b.scale && a.angle == b.angle;
    case DrawKind::Fill:
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
               a.rgb == b.rgb;
    case DrawKind::Mask:
        return a.mask == b.mask && a.maskId == b.maskId && a.x == b.x && a.y == b.y &&
               a.width == b.width && a.height == b.height && a.rgb == b.rgb;
    }
    return false;
}

// The draws the frame's pixels were drawn from, and the draws of the frame being asked for;
// the first drawnUpTo of these are in the pixels already once frameDrawn is set.
std::vector<Draw> shownDraws;
std::vector<Draw> frameDraws;
size_t drawnUpTo = 0;
bool frameDrawn = false;
// Off until the pixels are known to be those of shownDraws (a new or reset compositor).
bool shownKnown = false;

void ListDraw(const Draw& d) {
    frameDraws.push_back(d);
}

// Where the pixels of a frame drawn from now can differ from those of one drawn from before:
// after the draws both begin and end with, the draws at the same place in the rest, and any
// left over.
FrameDamage DrawsDiffer(const std::vector<Draw>& before, const std::vector<Draw>& now) {
    FrameDamage damage = NoDamage();
    const size_t shorter = std::min(before.size(), now.size());
    size_t first = 0;
    while (first < shorter && SameDraw(before[first], now[first]))
        first++;
    size_t last = 0; // draws alike at the end
    while (last < shorter - first &&
           SameDraw(before[before.size() - 1 - last], now[now.size() - 1 - last]))
        last++;
    const size_t beforeEnd = before.size() - last, nowEnd = now.size() - last;
    for (size_t i = first; i < std::max(beforeEnd, nowEnd); i++) {
        const bool inBefore = i < beforeEnd, inNow = i < nowEnd;
        if (inBefore && inNow && SameDraw(before[i], now[i]))
            continue;
        if (inBefore)
            AddDamage(&damage, before[i].box);
        if (inNow)
            AddDamage(&damage, now[i].box);
    }
    return damage;
}

// The columns of a band that the clip leaves to a draw over [x0, x1).
inline void ClipColumns(const FrameDamage& clip, int y, int* x0, int* x1) {
    *x0 = std::max<int>(*x0, clip.left[y / ChangeBandRows]);
    *x1 = std::min<int>(*x1, clip.right[y / ChangeBandRows]);
}

// Unrotated draws, scaled or not: each screen column and row maps to one picture column
// and row.
int ColumnOf(int x, double left, double scale) {
    // The floor without a call to the library: columns are worked out for every column of
    // every draw. Far outside any picture, the column is only far outside.
    const double v = (x + 0.5 - left) / scale;
    if (!(v > -1e9 && v < 1e9))
        return v < 0 ? -1000000000 : 1000000000;
    const int i = static_cast<int>(v);
    return i - (v < i);
}

// The first x in [lo, hi) whose picture column reaches limit, or hi: a search, since the
// column only grows with x.
int FirstReaching(int lo, int hi, int limit, double start, double scale) {
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (ColumnOf(mid, start, scale) >= limit)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// The box an unrotated draw writes in (a keyed draw shows nothing outside the picture's
// visible box), and whether it covers every pixel with opaque colour.
bool PlanUnrotated(Draw* d) {
    const Image& image = *d->image;
    const double left = d->left, top = d->top, scale = d->scale;
    int x0 = std::max(0, static_cast<int>(std::floor(left)));
    int x1 = std::min(ScreenWidth, static_cast<int>(std::ceil(left + scale * image.width)));
    int y0 = std::max(0, static_cast<int>(std::floor(top)));
    int y1 = std::min(ScreenHeight, static_cast<int>(std::ceil(top + scale * image.height)));
    if (x0 >= x1 || y0 >= y1)
        return false;
    if (d->transparent) {
        // Columns and rows grow with x and y, so the screen columns that show the visible box
        // (its columns taken from the other side when mirrored) run from the first whose
        // picture column reaches the box to the first whose column passes it; rows alike.
        const int fromColumn = d->mirrored ? image.width - image.visibleRight : image.visibleLeft;
        const int toColumn = d->mirrored ? image.width - image.visibleLeft : image.visibleRight;
        const int left0 = FirstReaching(x0, x1, fromColumn, left, scale);
        x1 = FirstReaching(x0, x1, toColumn, left, scale);
        x0 = left0;
        const int top0 = FirstReaching(y0, y1, image.visibleTop, top, scale);
        y1 = FirstReaching(y0, y1, image.visibleBottom, top, scale);
        y0 = top0;
        if (x0 >= x1 || y0 >= y1)
            return false;
    }
    d->box = FrameRegion{x0, y0, x1, y1};
    return true;
}

// Whether a draw covers every pixel of the frame with opaque colour: nothing drawn before
// it shows.
bool Covers(const Draw& d) {
    if (d.kind != DrawKind::Unrotated || d.transparent || BlendOpacity(d.state) != 255 ||
        d.state.brightness[0] != 255 || d.state.brightness[1] != 255 ||
        d.state.brightness[2] != 255 || d.box.left != 0 || d.box.top != 0 ||
        d.box.right != ScreenWidth || d.box.bottom != ScreenHeight)
        return false;
    // Columns and rows grow with x and y, so the first and last tell whether all are inside.
    const Image& image = *d.image;
    auto inside = [](int c, int n) { return c >= 0 && c < n; };
    return inside(ColumnOf(0, d.left, d.scale), image.width) &&
           inside(ColumnOf(ScreenWidth - 1, d.left, d.scale), image.width) &&
           inside(ColumnOf(0, d.top, d.scale), image.height) &&
           inside(ColumnOf(ScreenHeight - 1, d.top, d.scale), image.height);
}

void RunUnrotated(const Draw& d, const Image& image, const FrameDamage& clip) {
    const double left = d.left, top = d.top, scale = d.scale;
    const int x0 = d.box.left, x1 = d.box.right;
    // Picture columns are worked out only where the clip lets the draw write.
    int needFrom = x1, needTo = x0;
    for (int band = d.box.top / ChangeBandRows; band <= (d.box.bottom - 1) / ChangeBandRows;
         band++) {
        needFrom = std::min<int>(needFrom, std::max<int>(x0, clip.left[band]));
        needTo = std::max<int>(needTo, std::min<int>(x1, clip.right[band]));
    }
    int columns[ScreenWidth];
    // Whether each column is the one before it plus step (an unscaled draw, mirrored or not):
    // a row is then read in place, or backwards, instead of column by column.
    const int step = d.mirrored ? -1 : 1;
    bool stepping = true;
    // Unscaled at a whole column, as most draws are, column x is x less the left edge.
    const bool whole = scale == 1.0 && left == std::floor(left) && std::fabs(left) < 1e9;
    const int wholeLeft = whole ? static_cast<int>(left) : 0;
    for (int x = needFrom; x < needTo; x++) {
        const int c = whole ? x - wholeLeft : ColumnOf(x, left, scale);
        columns[x] = c < 0 || c >= image.width ? -1 : d.mirrored ? image.width - 1 - c : c;
        stepping = stepping && (x == needFrom || columns[x] == columns[x - 1] + step);
    }
    const PixelWriter& writer = WriterFor(d.state);
    const uint32_t forceOpaque = d.transparent ? 0 : 0xFF000000u;
    uint32_t span[ScreenWidth];
    for (int y = d.box.top; y < d.box.bottom; y++) {
        int from = x0, to = x1;
        ClipColumns(clip, y, &from, &to);
        if (from >= to)
            continue;
        const int row = ColumnOf(y, top, scale);
        if (row < 0 || row >= image.height)
            continue;
        const uint32_t* src = &image.pixels[static_cast<size_t>(row) * image.width];
        // An unscaled, unmirrored row is used in place, a mirrored one read backwards; others
        // are gathered first.
        const bool allInside = stepping && columns[from] >= 0 && columns[to - 1] >= 0;
        const bool inPlace = allInside && step == 1;
        if (allInside && step == -1) {
            const uint32_t* last = src + columns[from];
            for (int i = 0; i < to - from; i++)
                span[i] = last[-i];
        } else if (!inPlace) {
            for (int x = from; x < to; x++)
                span[x - from] = columns[x] < 0 ? 0 : src[columns[x]];
        }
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
// 16.16 fixed point along a row. Only the part of the picture that can show is visited: for
// a keyed draw, its visible box, whose columns a mirrored draw takes from the other side (u
// below is unmirrored).
struct TurnedArea {
    int left, top, right, bottom;
};

TurnedArea AreaOf(const Draw& d) {
    const Image& image = *d.image;
    if (!d.transparent)
        return TurnedArea{0, 0, image.width, image.height};
    return TurnedArea{
        d.mirrored ? image.width - image.visibleRight : image.visibleLeft, image.visibleTop,
        d.mirrored ? image.width - image.visibleLeft : image.visibleRight, image.visibleBottom};
}

// The box on the frame of the corners of that part.
bool PlanTurned(Draw* d) {
    const TurnedArea area = AreaOf(*d);
    if (area.left >= area.right || area.top >= area.bottom)
        return false;
    const double c = std::cos(d->angle), s = std::sin(d->angle);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int corner = 0; corner < 4; corner++) {
        const double u = ((corner & 1) ? area.right : area.left) - d->centerX;
        const double v = ((corner & 2) ? area.bottom : area.top) - d->centerY;
        const double sx = d->x + d->scale * (u * c - v * s);
        const double sy = d->y + d->scale * (u * s + v * c);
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
        return false;
    d->box = FrameRegion{x0, y0, x1, y1};
    return true;
}

void RunTurned(const Draw& d, const Image& image, const FrameDamage& clip) {
    const TurnedArea area = AreaOf(d);
    const double c = std::cos(d.angle), s = std::sin(d.angle), scale = d.scale;
    const int x0 = d.box.left, x1 = d.box.right;
    const double one = 65536.0;
    const int64_t stepU = std::llround(c / scale * one);
    const int64_t stepV = std::llround(-s / scale * one);
    const int64_t limitU = static_cast<int64_t>(image.width) << 16;
    const int64_t lowU = static_cast<int64_t>(area.left) << 16;
    const int64_t highU = static_cast<int64_t>(area.right) << 16;
    const int64_t lowV = static_cast<int64_t>(area.top) << 16;
    const int64_t highV = static_cast<int64_t>(area.bottom) << 16;
    const PixelWriter& writer = WriterFor(d.state);
    const uint32_t forceOpaque = d.transparent ? 0 : 0xFF000000u;
    const uint32_t* pixels = image.pixels.data();
    const int64_t width = image.width;
    uint32_t span[ScreenWidth];
    for (int sy = d.box.top; sy < d.box.bottom; sy++) {
        int clipFrom = x0, clipTo = x1;
        ClipColumns(clip, sy, &clipFrom, &clipTo);
        if (clipFrom >= clipTo)
            continue;
        const double dx = x0 + 0.5 - d.x, dy = sy + 0.5 - d.y;
        int64_t u = static_cast<int64_t>(std::floor(((dx * c + dy * s) / scale + d.centerX) * one));
        int64_t v =
            static_cast<int64_t>(std::floor(((-dx * s + dy * c) / scale + d.centerY) * one));
        // Only the stretch of the row that falls inside that part is visited.
        int first = 0, last = x1 - x0;
        ClipSpan(u - lowU, stepU, highU - lowU, &first, &last);
        ClipSpan(v - lowV, stepV, highV - lowV, &first, &last);
        if (first >= last)
            continue;
        // u and v move in straight lines, so with both ends inside the picture every
        // step between them is too. The whole stretch is checked, then cut to the clip, so
        // that a clipped draw writes exactly the pixels of the whole draw.
        const int64_t endU = u + stepU * (last - first - 1) + stepU * first;
        const int64_t endV = v + stepV * (last - first - 1) + stepV * first;
        const int64_t startU = u + stepU * first, startV = v + stepV * first;
        if (startU < lowU || startU >= highU || startV < lowV || startV >= highV || endU < lowU ||
            endU >= highU || endV < lowV || endV >= highV)
            continue;
        first = std::max(first, clipFrom - x0);
        last = std::min(last, clipTo - x0);
        if (first >= last)
            continue;
        u += stepU * first;
        v += stepV * first;
        const int n = last - first;
        int64_t du = stepU;
        if (d.mirrored) {
            // Column w - 1 - floor(u) is floor of the mirrored coordinate limit - 1 - u.
            u = limitU - 1 - u;
            du = -stepU;
        }
        const int gathered = spanKernels == SpanKernels::Avx2
                                 ? GatherTurnedAvx2(span, pixels, width, u, du, v, stepV, n)
                                 : 0;
        GatherTurned(span + gathered, pixels, width, u + du * gathered, du, v + stepV * gathered,
                     stepV, n - gathered);
        CompositeSpan(&frame[sy * ScreenWidth + x0 + first], span, n, forceOpaque, writer);
    }
}

void RunFill(const Draw& d, const FrameDamage& clip) {
    const PixelWriter& writer = WriterFor(d.state);
    for (int row = d.box.top; row < d.box.bottom; row++) {
        int from = d.box.left, to = d.box.right;
        ClipColumns(clip, row, &from, &to);
        for (int col = from; col < to; col++)
            writer.Put(&frame[row * ScreenWidth + col], d.rgb & 0xFFFFFF, 255);
    }
}

void RunMask(const Draw& d, const FrameDamage& clip) {
    // Each row becomes a row of pixels in the colour with the coverage as alpha.
    const PixelWriter& writer = WriterFor(d.state);
    uint32_t span[ScreenWidth];
    for (int row = d.box.top; row < d.box.bottom; row++) {
        int from = d.box.left, to = d.box.right;
        ClipColumns(clip, row, &from, &to);
        if (from >= to)
            continue;
        const uint8_t* m = &d.mask[(row - d.y) * d.width + (from - d.x)];
        for (int col = 0; col < to - from; col++)
            span[col] = static_cast<uint32_t>(m[col]) << 24 | (d.rgb & 0xFFFFFF);
        CompositeSpan(&frame[row * ScreenWidth + from], span, to - from, 0, writer);
    }
}

// Whether a draw's box meets the clip at all.
bool Meets(const FrameRegion& box, const FrameDamage& clip) {
    for (int band = box.top / ChangeBandRows; band <= (box.bottom - 1) / ChangeBandRows; band++)
        if (clip.left[band] < box.right && clip.right[band] > box.left)
            return true;
    return false;
}

// Draws draws [from, to) of the list inside the clip.
void RunDraws(const std::vector<Draw>& draws, size_t from, size_t to, const FrameDamage& clip) {
    for (size_t i = from; i < to; i++) {
        const Draw& d = draws[i];
        if (!Meets(d.box, clip))
            continue;
        switch (d.kind) {
        case DrawKind::Unrotated:
        case DrawKind::Turned: {
            // A picture freed while listed was drawn before it went (DrawListedNow).
            const Image* image = d.image;
            if (d.kind == DrawKind::Unrotated)
                RunUnrotated(d, *image, clip);
            else
                RunTurned(d, *image, clip);
            break;
        }
        case DrawKind::Fill:
            RunFill(d, clip);
            break;
        case DrawKind::Mask:
            RunMask(d, clip);
            break;
        }
    }
}

// Brings the pixels up to the draws listed so far. The frame's first time compares its
// list with the one the pixels show and draws it afresh where they differ (from black, unless
// its first draw covers every pixel); draws listed after that are drawn over what is there.
void DrawListed() {
    if (!compositing)
        return;
    FrameDamage damage;
    if (!frameDrawn) {
        damage = shownKnown ? DrawsDiffer(shownDraws, frameDraws) : WholeFrameDamage();
        if (frameDraws.empty() || !Covers(frameDraws[0]))
            for (int y = 0; y < ScreenHeight; y++) {
                int from = 0, to = ScreenWidth;
                ClipColumns(damage, y, &from, &to);
                if (from < to)
                    std::memset(&frame[y * ScreenWidth + from], 0, (to - from) * sizeof *frame);
            }
        RunDraws(frameDraws, 0, frameDraws.size(), damage);
        frameDrawn = true;
        shownKnown = true;
    } else {
        damage = NoDamage();
        for (size_t i = drawnUpTo; i < frameDraws.size(); i++)
            AddDamage(&damage, frameDraws[i].box);
        RunDraws(frameDraws, drawnUpTo, frameDraws.size(), WholeFrameDamage());
    }
    drawnUpTo = frameDraws.size();
    AddDamage(&changesNotTaken, damage);
}

} // namespace

void DrawListedNow() {
    if (frameDraws.size() > drawnUpTo)
        DrawListed();
}

SpanKernels UseSpanKernels(SpanKernels wanted) {
    const SpanKernels had = spanKernels;
    spanKernels = std::min(wanted, BestSpanKernels());
    return had;
}

void SetCompositing(bool on) {
    if (!on)
        DrawListed();
    compositing = on;
}

void ResetDrawing() {
    drawState = DrawState{0, 0, {255, 255, 255}};
    compositing = true;
    shownDraws.clear();
    frameDraws.clear();
    drawnUpTo = 0;
    frameDrawn = false;
    shownKnown = false;
    changesNotTaken = WholeFrameDamage();
    std::memset(frame, 0, sizeof frame);
}

int frameOpen = 0;

int ClearFrame() {
    // The pixels show the draws of the frame before as far as they were drawn; those are the
    // list the new frame's is compared with.
    if (frameDrawn) {
        frameDraws.resize(drawnUpTo);
        std::swap(shownDraws, frameDraws);
    }
    frameDraws.clear();
    drawnUpTo = 0;
    frameDrawn = false;
    frameOpen = 1;
    return 0;
}

void HandOverFrameChanges() {
    DrawListed();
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

namespace {

void ListUnrotated(const Image& image, double left, double top, double scale, int transparent,
                   int mirrored) {
    if (!compositing)
        return;
    Draw d{};
    d.kind = DrawKind::Unrotated;
    d.state = drawState;
    d.image = &image;
    d.serial = image.serial;
    d.transparent = transparent;
    d.mirrored = mirrored;
    d.left = left;
    d.top = top;
    d.scale = scale;
    if (PlanUnrotated(&d))
        ListDraw(d);
}

} // namespace

int DrawImage(int x, int y, int image, int transparent) {
    const Image* img = FindImage(image);
    if (!img)
        return -1;
    ListUnrotated(*img, x, y, 1.0, transparent, 0);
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
    if (std::fabs(angle) * reach < 1.0 / 65536) {
        ListUnrotated(*img, x - scale * centerX, y - scale * centerY, scale, transparent, mirrored);
        return 0;
    }
    if (!compositing)
        return 0;
    Draw d{};
    d.kind = DrawKind::Turned;
    d.state = drawState;
    d.image = img;
    d.serial = img->serial;
    d.transparent = transparent;
    d.mirrored = mirrored;
    d.x = x;
    d.y = y;
    d.centerX = centerX;
    d.centerY = centerY;
    d.scale = scale;
    d.angle = angle;
    if (PlanTurned(&d))
        ListDraw(d);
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
    Draw d{};
    d.kind = DrawKind::Fill;
    d.state = drawState;
    d.box = FrameRegion{x0, y0, x1, y1};
    d.x = x;
    d.y = y;
    d.width = w;
    d.height = h;
    d.rgb = rgb;
    ListDraw(d);
}

void DrawCoverageMask(int x, int y, const uint8_t* mask, uint64_t maskId, int w, int h,
                      uint32_t rgb) {
    const int x0 = std::max(0, x), x1 = std::min(ScreenWidth, x + w);
    const int y0 = std::max(0, y), y1 = std::min(ScreenHeight, y + h);
    if (x0 >= x1 || y0 >= y1 || !compositing)
        return;
    Draw d{};
    d.kind = DrawKind::Mask;
    d.state = drawState;
    d.box = FrameRegion{x0, y0, x1, y1};
    d.x = x;
    d.y = y;
    d.width = w;
    d.height = h;
    d.rgb = rgb;
    d.mask = mask;
    d.maskId = maskId;
    ListDraw(d);
}

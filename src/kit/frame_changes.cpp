/*
 * Tracks which parts of the screen changed, per horizontal band of ChangeBandRows rows, and copies
 * those parts out. Callers widen a FrameDamage with AddDamage. TakeFrameChanges compares the
 * damaged columns of each band between the drawn frame and the shown copy, turns real differences
 * into at most one region per band, and brings the shown copy up to date. ScaleRegion then
 * enlarges each region into a target surface. A band whose left is not below its right holds no
 * damage.
 */
#include "kit/frame_changes.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "kit/backend.h"

// Each band starts empty, with left at the screen's width and right at 0, so the first box added
// to it sets both edges through min and max.
FrameDamage NoDamage() {
    FrameDamage d;
    std::fill(std::begin(d.left), std::end(d.left), ScreenWidth);
    std::fill(std::begin(d.right), std::end(d.right), 0);
    return d;
}

FrameDamage WholeFrameDamage() {
    FrameDamage d;
    std::fill(std::begin(d.left), std::end(d.left), 0);
    std::fill(std::begin(d.right), std::end(d.right), ScreenWidth);
    return d;
}

void AddDamage(FrameDamage* damage, const FrameRegion& box) {
    const int x0 = std::max(0, box.left), x1 = std::min(ScreenWidth, box.right);
    const int y0 = std::max(0, box.top), y1 = std::min(ScreenHeight, box.bottom);
    if (x0 >= x1 || y0 >= y1)
        return;
    // Bottom is exclusive, so the last band touched is that of row y1-1: with 16-row bands, a box
    // from row 10 to row 32 widens bands 0 and 1 only.
    for (int band = y0 / ChangeBandRows; band <= (y1 - 1) / ChangeBandRows; band++) {
        damage->left[band] = static_cast<int16_t>(std::min<int>(damage->left[band], x0));
        damage->right[band] = static_cast<int16_t>(std::max<int>(damage->right[band], x1));
    }
}

void AddDamage(FrameDamage* damage, const FrameDamage& more) {
    for (int band = 0; band < ChangeBands; band++)
        if (more.left[band] < more.right[band]) {
            damage->left[band] = std::min(damage->left[band], more.left[band]);
            damage->right[band] = std::max(damage->right[band], more.right[band]);
        }
}

// regions needs room for one entry per band. Each entry covers the changed columns and rows of one
// band. The changed spans are copied into shown, so the same change is not reported by the next
// call.
int TakeFrameChanges(const uint32_t* frame, uint32_t* shown, const FrameDamage& damage,
                     FrameRegion* regions) {
    int count = 0;
    for (int band = 0; band < ChangeBands; band++) {
        const int x0 = std::max<int>(0, damage.left[band]);
        const int x1 = std::min<int>(ScreenWidth, damage.right[band]);
        if (x0 >= x1)
            continue;
        const int width = x1 - x0;
        // Starts inside out, with top at -1 meaning no changed row yet, so the first changed row
        // sets every edge.
        FrameRegion r{ScreenWidth, -1, 0, 0};
        for (int y = band * ChangeBandRows; y < (band + 1) * ChangeBandRows; y++) {
            const uint32_t* now = frame + y * ScreenWidth + x0;
            uint32_t* old = shown + y * ScreenWidth + x0;
            if (std::memcmp(now, old, width * sizeof *now) == 0)
                continue;
            // Whole blocks first: most of a changed row is usually the same. The row differs
            // somewhere, so both searches stop inside it.
            const int block = 16;
            const size_t blockBytes = block * sizeof *now;
            int left = 0;
            while (left + block <= width && std::memcmp(now + left, old + left, blockBytes) == 0)
                left += block;
            while (now[left] == old[left])
                left++;
            // For a row 40 wide where only column 20 differs, the block search leaves left at 16
            // and right at 24; the pixel scans then end at 20 and 21.
            int right = width;
            while (right - block > left &&
                   std::memcmp(now + right - block, old + right - block, blockBytes) == 0)
                right -= block;
            while (now[right - 1] == old[right - 1])
                right--;
            r.left = std::min(r.left, x0 + left);
            r.right = std::max(r.right, x0 + right);
            if (r.top < 0)
                r.top = y;
            r.bottom = y + 1;
            // Only the span that differs is copied, so shown matches frame over the whole damaged
            // width of this row afterwards.
            std::memcpy(old + left, now + left, (right - left) * sizeof *now);
        }
        if (r.top >= 0)
            regions[count++] = r;
    }
    return count;
}

namespace {

// Target columns x0..x1-1 of one row at twice the size: the window's most common step, so it
// gets a loop of whole pixel pairs that the compiler turns into wide stores.
void DoubleRow(const uint32_t* source, uint32_t* row, int x0, int x1, int originX) {
    int tx = x0;
    // The source column is half the offset from originX. An odd offset means tx falls on the right
    // half of a pair, so that one pixel is written alone first.
    const uint32_t* from = source + (tx - originX) / 2;
    if ((tx - originX) % 2 != 0 && tx < x1)
        row[tx++] = *from++;
    const int pairs = (x1 - tx) / 2;
    uint32_t* to = row + tx;
    for (int i = 0; i < pairs; i++) {
        const uint64_t pixel = from[i];
        // The pair holds the pixel in both halves, so the 8-byte store writes it twice whatever
        // the byte order.
        const uint64_t pair = pixel | pixel << 32;
        std::memcpy(to + 2 * i, &pair, sizeof pair);
    }
    if (tx + 2 * pairs < x1)
        to[2 * pairs] = from[pairs];
}

} // namespace

FrameRegion ScaleRegion(const uint32_t* frame, const FrameRegion& region, int scale,
                        const ScaleTarget& target) {
    // The scaled box is clipped to the target; nothing is drawn when it falls wholly outside.
    const int x0 = std::max(target.originX + region.left * scale, 0);
    const int x1 = std::min(target.originX + region.right * scale, target.targetWidth);
    const int y0 = std::max(target.originY + region.top * scale, 0);
    const int y1 = std::min(target.originY + region.bottom * scale, target.targetHeight);
    if (x0 >= x1 || y0 >= y1)
        return FrameRegion{0, 0, 0, 0};
    int lastSourceRow = -1;
    uint32_t* lastRow = nullptr;
    for (int ty = y0; ty < y1; ty++) {
        uint32_t* row = target.pixels + static_cast<long>(ty) * target.pitchPixels;
        const int sy = (ty - target.originY) / scale;
        // Consecutive target rows share a source row when scale is above 1, so only the first of
        // them is built.
        if (sy == lastSourceRow) {
            // The other rows of a block repeat its first.
            std::memcpy(row + x0, lastRow + x0, (x1 - x0) * sizeof *row);
            continue;
        }
        const uint32_t* source = frame + sy * ScreenWidth;
        lastSourceRow = sy;
        lastRow = row;
        if (scale == 1) {
            std::memcpy(row + x0, source + (x0 - target.originX), (x1 - x0) * sizeof *row);
            continue;
        }
        if (scale == 2) {
            DoubleRow(source, row, x0, x1, target.originX);
            continue;
        }
        int tx = x0;
        int sx = (tx - target.originX) / scale;
        // left counts the target columns still owed to the current source pixel. With scale 3,
        // originX 0 and x0 7, sx is 2 and left is 2, so columns 7 and 8 take source[2], then
        // columns 9 to 11 take source[3].
        int left = scale - (tx - target.originX) % scale;
        while (tx < x1) {
            const uint32_t pixel = source[sx];
            const int end = std::min(tx + left, x1);
            while (tx < end)
                row[tx++] = pixel;
            sx++;
            left = scale;
        }
    }
    // Returns the target rectangle actually written.
    return FrameRegion{x0, y0, x1, y1};
}

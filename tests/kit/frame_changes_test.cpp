/*
 * Checks how frame changes are found and scaled out. TakeFrameChanges compares a frame with its
 * shown copy inside a damage area kept per band of rows, fills one region per band that changed,
 * and copies the changed pixels into shown. ScaleRegion then writes a region, enlarged by a whole
 * scale, into a strided target at an origin that may be negative, and returns the box it touched.
 */
#include "kit/frame_changes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives a 640×480 frame whose neighbouring pixels differ; the product wraps modulo 2^32 and the
// mask keeps 24 bits, so flipping a low bit always makes a visible change.
std::vector<uint32_t> Pattern() {
    std::vector<uint32_t> frame(640 * 480);
    for (int i = 0; i < 640 * 480; i++)
        frame[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    return frame;
}

std::vector<int> Corners(const FrameRegion& r) {
    return {r.left, r.top, r.right, r.bottom};
}

} // namespace

// Regions use exclusive right and bottom edges, so one changed pixel at (x, y) gives {x, y, x+1,
// y+1}.
TEST(FrameChangesTest, ChangesAreFoundPerBandAsNarrowAsTheyAre) {
    std::vector<uint32_t> frame = Pattern();
    std::vector<uint32_t> shown = frame;
    FrameRegion regions[ChangeBands];
    EXPECT_EQ(TakeFrameChanges(frame.data(), shown.data(), WholeFrameDamage(), regions), 0);

    // Rows 20 and 25 fall in one band and row 0 in another, so these four flips give three
    // regions.
    frame[20 * 640 + 5] ^= 1;
    frame[25 * 640 + 600] ^= 1;
    frame[479 * 640 + 639] ^= 1;
    frame[0] ^= 1;
    ASSERT_EQ(TakeFrameChanges(frame.data(), shown.data(), WholeFrameDamage(), regions), 3);
    EXPECT_EQ(
        (std::vector<int>{regions[0].left, regions[0].top, regions[0].right, regions[0].bottom}),
        (std::vector<int>{0, 0, 1, 1}));
    // The band's box spans both of its changes: left 5 and top 20 from the first, right 600+1 and
    // bottom 25+1 from the second.
    EXPECT_EQ(
        (std::vector<int>{regions[1].left, regions[1].top, regions[1].right, regions[1].bottom}),
        (std::vector<int>{5, 20, 601, 26}));
    EXPECT_EQ(
        (std::vector<int>{regions[2].left, regions[2].top, regions[2].right, regions[2].bottom}),
        (std::vector<int>{639, 479, 640, 480}));
    // Taking the changes also copies them into shown, so the next call finds nothing.
    EXPECT_EQ(shown, frame);
    EXPECT_EQ(TakeFrameChanges(frame.data(), shown.data(), WholeFrameDamage(), regions), 0);
}

// The compositor names where the frame may have changed, band by band; only that part is
// compared and copied, at any alignment to the comparing blocks.
TEST(FrameChangesTest, OnlyTheDamagedPartIsCompared) {
    struct Case {
        std::vector<FrameRegion> drawn;
        std::vector<std::vector<int>> found;
    };
    // Changes at (100, 30), (117, 30), (131, 47) and (639, 479).
    const Case cases[] = {
        {{{100, 30, 132, 48}}, {{100, 30, 118, 31}, {131, 47, 132, 48}}},
        {{{101, 20, 131, 40}}, {{117, 30, 118, 31}}},
        {{{0, 0, 640, 480}}, {{100, 30, 118, 31}, {131, 47, 132, 48}, {639, 479, 640, 480}}},
        {{{600, 470, 700, 500}}, {{639, 479, 640, 480}}},
        // Two draws far apart leave the bands between them out.
        {{{100, 30, 101, 31}, {639, 479, 640, 480}}, {{100, 30, 101, 31}, {639, 479, 640, 480}}},
        {{{200, 0, 200, 480}}, {}},
        {{}, {}},
    };
    const std::vector<uint32_t> before = Pattern();
    for (const Case& c : cases) {
        std::vector<uint32_t> frame = before;
        std::vector<uint32_t> shown = frame;
        for (int at : {30 * 640 + 100, 30 * 640 + 117, 47 * 640 + 131, 479 * 640 + 639})
            frame[at] ^= 0x10101;
        // Damage starts empty and grows with each drawn box; an empty or zero-width box adds
        // nothing.
        FrameDamage damage = NoDamage();
        for (const FrameRegion& box : c.drawn)
            AddDamage(&damage, box);
        FrameRegion regions[ChangeBands];
        const int count = TakeFrameChanges(frame.data(), shown.data(), damage, regions);
        std::vector<std::vector<int>> found;
        for (int i = 0; i < count; i++)
            found.push_back(Corners(regions[i]));
        EXPECT_EQ(found, c.found) << c.drawn.size() << " boxes";
        // Inside the damage, shown is the frame; outside it, shown is as it was.
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) {
                // Damage holds one column range per band, so every row of a touched band counts as
                // inside, whatever the box's own top and bottom.
                const int band = y / ChangeBandRows;
                const bool inside = x >= damage.left[band] && x < damage.right[band];
                const uint32_t want = inside ? frame[y * 640 + x] : before[y * 640 + x];
                if (shown[y * 640 + x] != want)
                    ADD_FAILURE() << "shown at " << x << "," << y;
            }
    }
}

TEST(FrameChangesTest, RegionsScaleIntoBlocksClippedToTheTarget) {
    const std::vector<uint32_t> frame = Pattern();
    struct Case {
        int scale, width, height, originX, originY;
        FrameRegion region;
    };
    const Case cases[] = {
        {1, 640, 480, 0, 0, {0, 0, 640, 480}},
        {2, 1920, 1080, 320, 60, {0, 0, 640, 480}},
        {3, 1930, 1445, 5, 2, {17, 33, 211, 47}},
        // A picture larger than its target, cropped on every side.
        {1, 600, 400, -20, -40, {0, 0, 640, 480}},
        {2, 700, 500, -300, -250, {100, 100, 400, 300}},
        // Twice the size from an odd origin: blocks cut in half at both ends of a row.
        {2, 1283, 963, 1, 1, {0, 0, 640, 480}},
        {2, 500, 501, -301, -251, {99, 101, 401, 299}},
        {2, 18, 90, 3, 0, {7, 3, 8, 9}},
    };
    for (const Case& c : cases) {
        const uint32_t untouched = 0xFF000000;
        // Three spare columns past the width give the target a stride wider than its rows; they
        // must stay untouched.
        std::vector<uint32_t> target(static_cast<size_t>(c.width + 3) * c.height, untouched);
        const FrameRegion written = ScaleRegion(
            frame.data(), c.region, c.scale,
            ScaleTarget{target.data(), c.width + 3, c.width, c.height, c.originX, c.originY});
        for (int y = 0; y < c.height; y++)
            for (int x = 0; x < c.width + 3; x++) {
                // Adding scale×640 keeps the numerator positive, so the division floors; at scale
                // 2 and origin 1, x = 0 gives (0−1+1280)/2−640 = −1, off the picture.
                const int gx = (x - c.originX + c.scale * 640) / c.scale - 640;
                const int gy = (y - c.originY + c.scale * 480) / c.scale - 480;
                const bool inside = x < c.width && gx >= c.region.left && gx < c.region.right &&
                                    gy >= c.region.top && gy < c.region.bottom;
                const uint32_t want = inside ? frame[gy * 640 + gx] : untouched;
                // In the last case, column 7 scales to x = 17 and 18, but the width is 18, so only
                // x = 17 is written: half a block.
                ASSERT_EQ(target[static_cast<size_t>(y) * (c.width + 3) + x], want)
                    << "scale " << c.scale << " at " << x << "," << y;
                // The returned box must cover every pixel written, though it may be larger.
                if (inside) {
                    ASSERT_GE(x, written.left);
                    ASSERT_LT(x, written.right);
                    ASSERT_GE(y, written.top);
                    ASSERT_LT(y, written.bottom);
                }
            }
    }
}

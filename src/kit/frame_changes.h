// Putting a finished frame on a window surface cheaply: only what changed since the last
// frame shown, blown up by a whole step. Plain pixel work, shared by the window and its tests.
#pragma once

#include <cstdint>

constexpr int ChangeBandRows = 16;
constexpr int ChangeBands = 480 / ChangeBandRows;

// A rectangle of the 640x480 frame: columns left..right-1, rows top..bottom-1.
struct FrameRegion {
    int left;
    int top;
    int right;
    int bottom;
};

// Where a frame may differ from another: in each band of ChangeBandRows rows, the columns
// left..right-1 (none where left >= right). Draws spread over the frame (buttons in one
// corner, the creature in the middle) stay apart band by band.
struct FrameDamage {
    int16_t left[ChangeBands];
    int16_t right[ChangeBands];
};

// No damage, or all of the frame.
FrameDamage NoDamage();
FrameDamage WholeFrameDamage();
// Adds the rectangle box (clipped to the frame) to damage.
void AddDamage(FrameDamage* damage, const FrameRegion& box);
void AddDamage(FrameDamage* damage, const FrameDamage& more);

// The regions where frame differs from shown (one per band of ChangeBandRows rows at most,
// each as narrow as the changes in it), written to regions; shown becomes a copy of frame.
// Only the damaged part is compared: outside it the two are known to be the same.
// Returns how many regions there are, 0 when nothing changed.
int TakeFrameChanges(const uint32_t* frame, uint32_t* shown, const FrameDamage& damage,
                     FrameRegion* regions);

// A 32-bit target of targetWidth x targetHeight pixels, rows pitchPixels apart, with the
// picture's top left at (originX, originY) (it may lie outside the target).
struct ScaleTarget {
    uint32_t* pixels;
    int pitchPixels;
    int targetWidth;
    int targetHeight;
    int originX;
    int originY;
};

// Writes region of frame into the target, each pixel as a scale x scale block, clipped to
// the target. Returns the target rectangle written (empty when the region falls outside).
FrameRegion ScaleRegion(const uint32_t* frame, const FrameRegion& region, int scale,
                        const ScaleTarget& target);

/*
 * Decides, for each immediate control, whether the pointer is over it and whether a click counts.
 * Each surface remembers the last frame it was tested and the frame it opened, in frameState. A
 * surface not tested in the previous frame reopens, and for OpeningGuardFrames frames after that
 * its clicks are swallowed.
 */
#include "screens/button.h"

#include "frame/frame_state.h"
#include "frame/hover.h"
#include "kit/kit.h"

namespace {

bool InsideModalBand(const Button& b) {
    return IsGameWindowActive() && b.left < input.mouseX && input.mouseX <= b.right &&
           b.top < input.mouseY && input.mouseY <= b.bottom;
}

bool ValidSurface(int surface) {
    return surface >= 0 && surface < OpeningSurfaceCount;
}

// Marks the surface as up this frame; true once it has been up for the guard's frames.
bool SurfaceSettled(int surface) {
    if (!ValidSurface(surface))
        return true;
    const int now = frameState.frameNumber;
    int& seen = frameState.surfaceSeenFrame[surface];
    int& opened = frameState.surfaceOpenedFrame[surface];
    if (seen != now && seen != now - 1)
        opened = now;
    seen = now;
    return now - opened >= OpeningGuardFrames;
}

} // namespace

ButtonState ButtonBehavior(const Button& button, bool takesClick) {
    const bool settled = SurfaceSettled(button.surface);
    const bool hovered =
        button.rule == HitRule::ModalBand
            ? InsideModalBand(button)
            : IsPointerOver(button.left, button.top, button.right, button.bottom, button.tag) != 0;
    // The click is taken even on an unsettled surface, so it cannot reach a later test this frame.
    const bool taken = hovered && takesClick && TakeLeftClick();
    return {hovered, taken && settled};
}

void CloseSurface(int surface) {
    // Setting -2 here stops the next test from matching now or now - 1, so that test restarts the
    // guard.
    if (ValidSurface(surface))
        frameState.surfaceSeenFrame[surface] = -2;
}

/*
 * Turns the mouse state, read once per frame, into clicks and double clicks and hands each click
 * to one taker. PollInput must run before any Take call in the frame, because it rewrites every
 * click field from the held state.
 */
#include "frame/frame_state.h"
#include "kit/kit.h"

InputState input;

namespace {

// A second click under 400 ms after the first is a double click; the one after that
// starts over.
void DetectDoubleClick(int click, int* doubleClick, int* lastClickMs, int now) {
    if (!click)
        return;
    // E.g. clicks at 1000 and 1300 ms make a double click and reset the time to 0, so a third
    // click at 1500 ms only starts a new pair.
    if (*lastClickMs != 0 && TickDifference(now, *lastClickMs) < 400) {
        *doubleClick = click;
        *lastClickMs = 0;
    } else {
        *lastClickMs = now;
    }
}

} // namespace

void PollInput() {
    GetMousePosition(&input.mouseX, &input.mouseY);
    // Read once: the kit hands a press shorter than a frame to one read only.
    const int buttons = GetMouseButtons();
    input.leftHeld = buttons & 1;
    input.rightHeld = buttons & 2;
    // A click is a release: held last frame, not held now; the right click keeps the held value 2.
    input.leftClick = input.leftHeldLastFrame && !input.leftHeld ? 1 : 0;
    input.rightClick = input.rightHeldLastFrame && !input.rightHeld ? input.rightHeldLastFrame : 0;
    input.leftHeldLastFrame = input.leftHeld;
    input.rightHeldLastFrame = input.rightHeld;
    input.leftDoubleClick = 0;
    input.rightDoubleClick = 0;
    const int now = GetTickMs();
    DetectDoubleClick(input.leftClick, &input.leftDoubleClick, &input.lastLeftClickMs, now);
    DetectDoubleClick(input.rightClick, &input.rightDoubleClick, &input.lastRightClickMs, now);
    if (!IsGameWindowActive())
        TakeEveryClick();
}

bool TakeLeftClick() {
    if (!input.leftClick)
        return false;
    input.leftClick = 0;
    return true;
}

bool TakeRightClick() {
    if (!input.rightClick)
        return false;
    input.rightClick = 0;
    return true;
}

bool TakeEveryClick() {
    // The double-click flags are read before they are cleared, so they still count toward the
    // result.
    const bool doubleClick = input.leftDoubleClick || input.rightDoubleClick;
    input.leftDoubleClick = 0;
    input.rightDoubleClick = 0;
    const bool left = TakeLeftClick();
    const bool right = TakeRightClick();
    return left || right || doubleClick;
}

void InitInput() {
    input = InputState{};
}

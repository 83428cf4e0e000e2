/*
 * Remembers the one rectangle the pointer entered last, so that the hover sound plays once on
 * entry and not on every frame the pointer stays inside.
 */
#include "frame/hover.h"

#include "frame/frame_state.h"
#include "frame/media.h"
#include "frame/sound_effects.h"
#include "kit/kit.h"

int hoverTag, hoverLeft, hoverRight, hoverTop, hoverBottom;

int IsPointerOver(int left, int top, int right, int bottom, int tag) {
    if (!IsGameWindowActive())
        return 0;
    // A rectangle counts as the remembered one only when its tag and all four edges match; two
    // buttons with the same edges but different tags differ.
    const bool same = tag == hoverTag && left == hoverLeft && right == hoverRight &&
                      top == hoverTop && bottom == hoverBottom;
    const bool inside = left <= input.mouseX && input.mouseX < right && top <= input.mouseY &&
                        input.mouseY < bottom;
    if (inside) {
        if (!same) {
            PlaySoundEffect(HoverSound);
            hoverTag = tag;
            hoverLeft = left;
            hoverRight = right;
            hoverTop = top;
            hoverBottom = bottom;
        }
        return 1;
    }
    // Leaving the remembered rectangle forgets it, so entering it again sounds once more; leaving
    // any other rectangle changes nothing.
    if (same)
        InitHover();
    return 0;
}

void InitHover() {
    hoverTag = hoverLeft = hoverRight = hoverTop = hoverBottom = 0;
}

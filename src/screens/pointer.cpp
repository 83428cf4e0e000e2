#include "screens/pointer.h"

#include "frame/error_texts.h"
#include "frame/frame_state.h"
#include "frame/media.h"
#include "frame/platform/kit.h"
#include "frame/scene_states.h"
#include "frame/sound_effects.h"
#include "save/slots.h"
#include "screens/command_menu.h"
#include "screens/command_table.h"

int hoverTag, hoverLeft, hoverRight, hoverTop, hoverBottom;

namespace {

bool IsFreeCommand(int c) {
    return c >= 1 && c <= 30;
}

bool IsPointCommand(int c) {
    return c >= 31 && c <= 42;
}

} // namespace

int IsPointerOver(int left, int top, int right, int bottom, int tag) {
    if (!IsGameWindowActive())
        return 0;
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
    if (same)
        hoverTag = hoverLeft = hoverRight = hoverTop = hoverBottom = 0;
    return 0;
}

int UpdatePointer(int previous) {
    const int c = selectedCommand;
    const bool finger = IsFreeCommand(c) || (c >= 70 && c <= 72);
    if (c == 0 || c == 60) {
        if (previous != c)
            ShowMouseCursor(1);
    } else if (finger || IsPointCommand(c)) {
        if (previous != c)
            ShowMouseCursor(0);
        DrawImage(input.mouseX - 15, input.mouseY - 15, CursorImages[finger ? 1 : 2], 1);
    } else {
        ShowMessageBox(0, "CyslID error", ErrorCaption);
    }
    if (frameState.sceneState >= PlayState)
        DrawPointerLabel();
    return c;
}

void DrawPointerLabel() {
    const int c = selectedCommand;
    if (IsFreeCommand(c)) {
        DrawTextWithFont(input.mouseX - 22, input.mouseY, freeCommands[c - 1].pointerLabel, 0,
                         Font12, 0, 0);
    } else if (IsPointCommand(c)) {
        const int kind =
            currentSlot >= 0 && currentSlot < SlotCount ? slotRecords[currentSlot].kind : 0;
        if (kind < 0 || kind > 2) {
            ShowMessageBox(1, "NP USE ERROR", ErrorCaption);
            return;
        }
        DrawTextWithFont(input.mouseX - 30, input.mouseY - 5,
                         pointCommands[c - 31].pointerLabel[kind], 0, Font12, 0, 0);
    }
}

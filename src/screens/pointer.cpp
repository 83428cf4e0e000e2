/*
 * Chooses the pointer each frame from selectedCommand. Command 0 or 60 keeps the system pointer.
 * Free commands and the three guest idle commands draw the finger picture, point commands draw the
 * other picture, and any other value shows a message box. A label with the command's short name
 * follows once the frame reaches PlayState.
 */
#include "screens/pointer.h"

#include "frame/command_ids.h"
#include "frame/error_texts.h"
#include "frame/frame_state.h"
#include "frame/media.h"
#include "frame/play_state.h"
#include "frame/scene_states.h"
#include "kit/kit.h"
#include "rules/command_table.h"
#include "save/slots.h"

namespace {

// Free commands 1 to 30 index freeCommands at c - 1; point commands 31 to 42 index pointCommands
// at c - 31.
bool IsFreeCommand(int c) {
    return c >= 1 && c <= 30;
}

bool IsPointCommand(int c) {
    return c >= 31 && c <= 42;
}

} // namespace

int UpdatePointer(int previous) {
    const int c = selectedCommand;
    const bool finger = IsFreeCommand(c) || (c > IdleWithGuestBase && c <= IdleWithGuestBase + 3);
    if (c == 0 || c == 60) {
        // ShowMouseCursor is called only when the command changed since the last frame.
        if (previous != c)
            ShowMouseCursor(1);
    } else if (finger || IsPointCommand(c)) {
        if (previous != c)
            ShowMouseCursor(0);
        // The picture is offset by 15 pixels up and left from the pointer position.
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
        // A kind outside 0 to 2 shows the error box and draws no label.
        if (kind < 0 || kind > 2) {
            ShowMessageBox(1, "NP USE ERROR", ErrorCaption);
            return;
        }
        DrawTextWithFont(input.mouseX - 30, input.mouseY - 5,
                         pointCommands[c - 31].pointerLabel[kind], 0, Font12, 0, 0);
    }
}

/*
 * Draws the main screen's clickable controls and acts on their clicks: the room view's four circle
 * buttons and their captions, the command view's two side-panel buttons, the options menu and the
 * question box. Each function draws its pictures first. It then asks ButtonBehavior for the hover
 * and click state of each rectangle, draws a highlight on hover and acts on a click in the same
 * frame. The functions share the global stage, frameState, sceneNumber, selectedCommand and the
 * board and options flags. While either modal window or the board overlay is open, the circle
 * buttons and side panel still draw but do not react. Results are left in stage.answer and
 * optionsChoice for other code to read.
 */
#include "screens/main_controls.h"

#include <cstring>

#include "chara/sprite_sets.h"
#include "frame/command_ids.h"
#include "frame/frame_state.h"
#include "frame/media.h"
#include "frame/overlays.h"
#include "frame/play_state.h"
#include "frame/scene_states.h"
#include "frame/sound_effects.h"
#include "kit/kit.h"
#include "rules/event_table.h"
#include "rules/guest_visit.h"
#include "save/slots.h"
#include "screens/button.h"
#include "script/interpreter.h"
#include "script/stage.h"
#include "script/views.h"

// Five fixed 45-byte fields, always drawn through DrawField, so a line may fill all 45 bytes with
// no terminator.
char optionsItemText[5][45];
// Set only when a line is clicked; nothing here sets it back to 0.
int optionsChoice;

namespace {

// A panel picture drawn half-transparent at the top left.
void DrawPanel(int image) {
    // Mode 1 with 223 of 255 draws the panel partly see-through. The reset to mode 0 afterwards
    // keeps later draws in the frame opaque.
    SetBlendMode(1, 223);
    DrawImage(0, 0, image, 1);
    SetBlendMode(0, 0);
}

// A dark copy one pixel right and down, then the white text over it, gives the caption a shadow.
void DrawCaption(int x, int y, const char* text) {
    DrawTextWithFont(x + 1, y + 1, text, MakeColor(25, 25, 25), Font14, 0, 0);
    DrawTextWithFont(x, y, text, MakeColor(255, 255, 255), Font14, 0, 0);
}

// Gives 0 when currentSlot is out of range, for example -1, so level-gated controls stay off
// instead of reading outside slotRecords.
int CurrentLevel() {
    return currentSlot >= 0 && currentSlot < SlotCount ? slotRecords[currentSlot].level : 0;
}

// Draws a fixed text field, which need not end inside its bytes.
template <size_t N> void DrawField(int x, int y, const char (&field)[N], int colour, int font) {
    // One byte more than the field holds the terminator. A 45-byte line that is full to its last
    // byte becomes a 46-byte string here, with nothing read past the field.
    char text[N + 1];
    std::memcpy(text, field, N);
    text[N] = 0;
    DrawTextWithFont(x, y, text, colour, font, 0, 0);
}

// True while a question waits, the options menu is open or the board overlay is open.
bool ControlsBlocked() {
    return stage.questionPending || optionsOpen || boardOverlayOpen;
}

} // namespace

// The panel is always drawn, but buttons are hit-tested only with nothing blocking, no scene
// running (sceneNumber 0) and the frame at PlayState or later.
void DrawCircleButtons() {
    DrawPanel(CircleButtonImages[0]);
    if (ControlsBlocked() || sceneNumber != 0 || frameState.sceneState < PlayState)
        return;
    int pressed = 0;
    // Buttons 1 to 4 are 60 pixels square, start at x 17 and sit 70 apart, all from y 13. For
    // example, button 3 spans x 157 to 217.
    for (int i = 1; i <= 4; i++) {
        const int left = 17 + 70 * (i - 1);
        // A button whose picture is not loaded is neither highlighted nor clickable.
        if (CircleButtonImages[i] == 0)
            continue;
        const ButtonState button = ButtonBehavior({left, 13, left + 60, 73});
        if (!button.hovered)
            continue;
        DrawImage(left, 13, CircleButtonImages[i], 1);
        // The click is only recorded here; the action runs once after the loop, so drawing of the
        // remaining buttons is not disturbed.
        if (button.clicked)
            pressed = i;
    }
    // Buttons 1, 2 and 4 do nothing while a guest is present; button 3 invites a guest or sends
    // the present one home.
    switch (pressed) {
    case 1:
        if (stage.guestId == 0)
            boardOut ? PutAwayBlackboard() : TakeOutBlackboard();
        break;
    case 2:
        if (stage.guestId == 0) {
            // Any non-zero level becomes 0 and 0 becomes 1, so a click always flips it.
            stage.motionStopLevel = stage.motionStopLevel == 0 ? 1 : 0;
            PlaySoundEffect(ConfirmSound);
        }
        break;
    case 3:
        // With the board out or the level below GuestVisitLevel, the break also skips the confirm
        // sound.
        if (boardOut || CurrentLevel() < GuestVisitLevel)
            break;
        if (stage.guestId == 0) {
            StartGuestVisit();
        } else {
            // The farewell scene runs first; the guest leaves once no scene runs.
            commandId = GuestSentHomeBase + stage.guestId;
            // commandId holds GuestSentHomeBase plus the guest's id only for the ChooseScene call,
            // and is set back to -1 right after it.
            selectedCommand = 0;
            ChooseScene();
            commandId = -1;
            stage.guestLeaving = 1;
        }
        PlaySoundEffect(ConfirmSound);
        break;
    case 4:
        if (stage.guestId == 0)
            EnterCommandView();
        break;
    default:
        break;
    }
}

// Unlike the buttons, captions ignore the modal windows and the play state; they are hidden only
// while a scene runs.
void DrawCircleCaptions() {
    if (sceneNumber != 0)
        return;
    if (stage.guestId == 0) {
        DrawCaption(33, 35, "\x8D\x95\x94\xC2"); // 黒板
        // Button 2's caption follows motionStopLevel, so it changes in the frame after a click
        // flips the level.
        DrawCaption(96, 35,
                    stage.motionStopLevel != 0 ? "\x82\xA8\x8E"
                                                 "U\x95\xE0"                  // お散歩
                                               : "\x82\xA8\x8D\xC0\x82\xE8"); // お座り
    }
    // Shown only with the board put away and at level 2 or more. During a visit it names the
    // farewell instead of the invitation.
    if (boardOut == 0 && CurrentLevel() >= 2)
        DrawCaption(167, 35,
                    stage.guestId == 0 ? "\x82\xA8\x97"
                                         "F\x92"
                                         "B"                          // お友達
                                       : "\x82\xA8\x95\xCA\x82\xEA"); // お別れ
    if (stage.guestId == 0)
        DrawCaption(234, 35, "\x83\x82\x81[\x83h"); // モード
}

// Two buttons, 40 wide and 50 tall, at x 570: X spans y 370 to 420 and ← spans 420 to 470.
void DrawSidePanel() {
    DrawPanel(SideMenuImages[0]);
    if (!ControlsBlocked() && SideMenuImages[1] != 0) {
        for (int i = 0; i < 2; i++) {
            const int top = 370 + 50 * i;
            // With a command chosen the click belongs to the creature; ← waits for the scene.
            const bool takesClick = selectedCommand == 0 && (i == 0 || sceneNumber == 0);
            const ButtonState button = ButtonBehavior({570, top, 610, top + 50}, takesClick);
            if (!button.hovered)
                continue;
            DrawImage(570, top, SideMenuImages[1], 1);
            // Hovering alone stamps lastActivityMs with the current tick, so it counts as activity
            // just as a click does.
            stage.lastActivityMs = GetTickMs();
            if (!button.clicked)
                continue;
            if (i == 0) {
                // X hides the controls, marks the interface hidden and hides this panel, all in
                // one click.
                stage.controlsShown = 0;
                frameState.interfaceHidden = 1;
                stage.sidePanelShown = 0;
            } else {
                EnterRoomView();
            }
        }
    }
    // The marks are drawn after the buttons and even when blocked, so they stay visible over the
    // highlight picture.
    const int markColour = MakeColor(125, 145, 165);
    DrawTextWithFont(576, 380, "\x82w", markColour, Font28, 0, 0);    // Ｘ
    DrawTextWithFont(576, 430, "\x81\xA9", markColour, Font28, 0, 0); // ←
}

void DrawOptionsMenu() {
    // Stamped every frame the menu is open, so an open menu always counts as activity.
    stage.lastActivityMs = GetTickMs();
    if (!stage.questionPending)
        DrawPanel(MenuImages[0]);
    const int white = MakeColor(255, 255, 255);
    for (int i = 0; i < 5; i++)
        DrawField(132, 137 + 60 * i, optionsItemText[i], white, Font16);
    // Hit tests need MenuImages[2] to be loaded, even though the highlight is only the line
    // redrawn in red.
    if (stage.questionPending || MenuImages[2] == 0)
        return;
    for (int i = 0; i < 5; i++) {
        // Rows are 50 tall and 60 apart from y 120; for example, the third line (i 2) spans y 240
        // to 290. optionsChoice stores i + 1 so that 0 can mean none.
        const ButtonState line =
            ButtonBehavior({120, 120 + 60 * i, 520, 170 + 60 * i, 0, HitRule::ModalBand});
        if (!line.hovered)
            continue;
        DrawField(132, 137 + 60 * i, optionsItemText[i], MakeColor(255, 0, 0), Font16);
        if (line.clicked)
            optionsChoice = i + 1;
    }
}

void DrawQuestionBox() {
    stage.lastActivityMs = GetTickMs();
    SetBlendMode(1, 223);
    DrawImage(0, 0, MenuImages[0], 1);
    DrawImage(0, 0, QuestionImages[0], 1);
    SetBlendMode(0, 0);
    if (QuestionImages[1] != 0) {
        for (int i = 0; i < 2; i++) {
            // Answer 1 is the left button at x 208 and answer 2 the right one at x 322, each 110
            // wide and spanning y 260 to 290.
            const int left = 208 + 114 * i;
            const ButtonState answer = ButtonBehavior(
                {left, 260, left + 110, 290, 0, HitRule::ModalBand, QuestionBoxSurface});
            if (!answer.hovered)
                continue;
            DrawImage(left, 260, QuestionImages[1], 1);
            if (answer.clicked) {
                // A question asked right after this one opens anew.
                CloseSurface(QuestionBoxSurface);
                stage.answer = i + 1;
                // Clearing questionPending also stops DrawMainScreen from calling this box in the
                // next frame; stage.answer is set first, so it is ready when the flag drops.
                stage.questionPending = 0;
                PlaySoundEffect(ConfirmSound);
            }
        }
    }
    // The texts are drawn last in colour 0, so they stay readable over the answer highlight.
    DrawField(210, 220, stage.questionText, 0, Font14);
    DrawField(210, 267, stage.answerLeftText, 0, Font14);
    DrawField(324, 267, stage.answerRightText, 0, Font14);
}

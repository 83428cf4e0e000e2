/*
 * Runs the title screen as numbered steps. Each TitleStep call advances the running scene by one
 * frame, draws the main screen, then acts on its step and returns how far to move. Steps 0 to 2
 * start the title scene and place its pictures, 3 is the menu, 4 reads the slots, 5 is the slot
 * list, 6 confirms a delete, 7 loads the chosen slot and 8 leaves for play, while 9 to 23 belong
 * to NewGameStep. The steps communicate through sceneNumber, currentSlot, slotRecords and the
 * stage's question state.
 */
#include "screens/title.h"

#include "chara/sprite_sets.h"
#include "frame/error_texts.h"
#include "frame/frame_state.h"
#include "frame/media.h"
#include "frame/play_state.h"
#include "frame/scene_numbers.h"
#include "frame/sound_effects.h"
#include "kit/kit.h"
#include "rules/event_table.h"
#include "rules/parameter_table.h"
#include "save/slots.h"
#include "screens/button.h"
#include "screens/command_menu.h"
#include "screens/front_stage.h"
#include "screens/main_screen.h"
#include "screens/new_game.h"
#include "screens/slot_rows.h"
#include "script/interpreter.h"
#include "script/motion.h"
#include "script/stage.h"
#include "script/view_modes.h"

const char* const TitlePictures[8] = {
    "PAMU\\others\\title.png",
    "PAMU\\others\\save.png",
    "PAMU\\others\\save_640_80.png",
    "PAMU\\ch\\pafu\\pafu_defo_wing02.png",
    "PAMU\\ch\\pafu\\pafu_defo_wing01.png",
    "PAMU\\ch\\pafu\\pafu_defo_01.png",
    "PAMU\\ch\\popuru\\popuru_defo_01.png",
    "PAMU\\ch\\nuiru\\nuiru_defo_01.png",
};

namespace {

// Indices into stage.layers: the slot panel's layer is hidden on leaving the list, and the
// highlight layer's image is drawn behind the hovered row.
constexpr int SlotPanelLayer = 1;
constexpr int RowHighlightLayer = 2;
// Tags handed to ButtonBehavior for the menu items and for the slot rows.
constexpr int MenuTag = 32;
constexpr int SlotRowTag = 33;

// A scene number of zero means no scene plays; most steps wait on this.
bool SceneRunning() {
    return sceneNumber != 0;
}

void SetUpTitle() {
    freeCommandPage = 0;
    pointCommandPage = 0;
    stage.viewMode = RoomView;
    ResetGuestValues();
    ResetShowToggles();
    ClearLayerImages();
    ClearLayers();
    ResetBackground();
    ResetIdleMotion();
    stage.motionStopLevel = 0;
    // Layer i gets TitlePictures[i], so the eight pictures fill layers 0 to 7.
    for (int layer = 0; layer < 8; layer++)
        PutLayerPicture(layer, TitlePictures[layer]);
    // Set last so that the scene showing these pictures starts; step 2 then waits until it ends.
    sceneNumber = TitleShownScene;
}

// One item of the title menu: blue while hovered, and true when it is clicked (the click is
// taken).
bool MenuItem(int y, const char* text) {
    const ButtonState item = ButtonBehavior({415, y, 635, y + 30, MenuTag});
    DrawTextWithFont(415, y, text, item.hovered ? MakeColor(0, 0, 255) : MakeColor(0, 0, 0), Font28,
                     0, 0);
    return item.clicked;
}

int TitleMenu() {
    // While a question is open the menu neither draws nor takes clicks.
    if (stage.questionState != 0)
        return 0;
    // "ふにゃもし始める"
    if (MenuItem(370, "\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x82\xB5\x8E\x6E\x82\xDF\x82\xE9")) {
        PlaySoundEffect(StartSound);
        sceneNumber = SlotListScene;
        // Moves from step 3 to step 4, which reads every slot before the list shows.
        return 1;
    }
    // "ふにゃもし終わる"
    if (MenuItem(405, "\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x82\xB5\x8F\x49\x82\xED\x82\xE9")) {
        sceneNumber = FinishScene;
        // 3 + 21 reaches step 24, which requests the end of the run.
        return 21;
    }
    return 0;
}

void StopAllSoundEffects() {
    for (int effect : SoundEffects)
        if (IsSoundPlaying(effect))
            StopSound(effect);
}

// A click on a row: the DELETE column asks to delete a filled slot, the rest of an empty
// row makes a new creature there, of a filled row loads it.
int ClickSlot(int slot) {
    currentSlot = slot;
    const bool filled = slotRecords[slot].kind != -1;
    // Past x 540 is the DELETE column; on an empty slot the click does nothing and the loop goes
    // on to the next row.
    if (input.mouseX > 540) {
        if (!filled)
            return 0;
        sceneNumber = DeleteQuestionScene;
        return 1;
    }
    sceneNumber = filled ? LoadSlotScene : NewSlotScene;
    StopAllSoundEffects();
    PlaySoundEffect(filled ? LoadSlotSound : NewSlotSound);
    // From step 5, 1 goes to the delete question (6), 2 goes to loading (7), and 4 goes to step 9,
    // the first of the new-creature steps.
    return filled ? 2 : 4;
}

int SlotList() {
    if (input.rightClick) {
        stage.layers[SlotPanelLayer].alpha = 0;
        // Right-click hides the slot panel and goes from step 5 back to the menu at step 3.
        return -2;
    }
    if (stage.questionState != 0)
        return 0;
    for (int slot = 0; slot < SlotCount; slot++) {
        // Slot 0's text is at y 32, so its band covers 0 to 80, and slot 1's band covers 80 to
        // 160; the bands touch without overlapping.
        const int y = SlotRowY(slot);
        const ButtonState row =
            ButtonBehavior({0, y - 32, 640, y + 48, SlotRowTag, HitRule::Hover, SlotListSurface});
        if (row.hovered) {
            // The highlight is drawn before DrawSlotRow so that the row's text lies on top of it.
            DrawImageRotated(0, y - 32, 0, 0, 1.0, 0, stage.layers[RowHighlightLayer].image, 1, 0);
            if (row.clicked) {
                const int move = ClickSlot(slot);
                if (move != 0)
                    return move;
            }
        }
        DrawSlotRow(slot);
    }
    return 0;
}

int ConfirmDelete() {
    // Nothing happens until the question state reaches 3; answer 1 deletes, answer 2 cancels, and
    // any other answer keeps waiting.
    if (stage.questionState != 3)
        return 0;
    if (stage.answer == 1) {
        stage.questionState = 0;
        slotRecords[currentSlot].kind = -1;
        StopAllSoundEffects();
        PlaySoundEffect(DeleteSlotSound);
        // The file stays, marked empty.
        WriteCurrentSlot();
        // -2 goes from step 6 back to step 4, so the slots are read again and the list shows the
        // emptied slot.
        return -2;
    }
    if (stage.answer == 2) {
        stage.questionState = 0;
        // -1 returns to the slot list at step 5 with nothing changed.
        return -1;
    }
    return 0;
}

int LoadChosenSlot() {
    LoadEventTable();
    LoadParameterTable();
    const int kind = slotRecords[currentSlot].kind;
    // A kind outside 0 to 2 cannot pick a sprite set; the run is asked to end, yet the step still
    // moves on.
    if (kind < 0 || kind > 2) {
        ShowMessageBox(1, "LOAD ERROR", ErrorCaption);
        frameState.endRequested = 1;
    } else {
        LoadHostSpriteSet();
    }
    sceneNumber = SlotLoadedScene;
    return 1;
}

} // namespace

int TitleStep(int step) {
    RunSceneFrame();
    DrawMainScreen();
    if (step >= 9 && step <= 23)
        return NewGameStep(step);
    // Every step but these few waits until no scene runs.
    const bool waitsForNoScene = step != 0 && step != 3 && step != 5 && step != 6;
    if (step >= 0 && step <= 24 && waitsForNoScene && SceneRunning())
        return 0;
    switch (step) {
    case 0:
        sceneNumber = TitleScene;
        return 1;
    case 1:
        SetUpTitle();
        return 1;
    case 2:
        return 1;
    case 3:
        return TitleMenu();
    case 4:
        ReadAllSlots();
        return 1;
    case 5:
        return SlotList();
    case 6:
        return ConfirmDelete();
    case 7:
        return LoadChosenSlot();
    case 8:
        ClearStatChanges();
        stage.viewMode = RoomView;
        // Moves 26 steps on from 8, out of the title's own steps 0 to 24.
        return 26;
    case 24:
        frameState.endRequested = 1;
        // Returning 0 keeps the title on step 24 with the end requested.
        return 0;
    default:
        ShowMessageBox(1, "TITLE ERROR", ErrorCaption);
        frameState.endRequested = 1;
        return 0;
    }
}

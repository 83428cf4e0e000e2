/*
 * Runs the steps that follow a scene's end, once per RunFollowUps call: the two-stage epilogue,
 * the outcome of a level change, a guest's departure, and the choice of the next scene from a
 * click or the idle timer. Every step waits while sceneNumber is non-zero. A step that starts a
 * scene therefore holds back the later steps until that scene ends. epilogueState and levelUpKind
 * carry work from one call to the next. ChooserStep turns a commandId into a scene through
 * ChooseScene and leaves the chosen command's cost in pendingPointCost.
 */
#include "rules/follow_ups.h"

#include "chara/body_parts.h"
#include "chara/sprite_sets.h"
#include "frame/command_ids.h"
#include "frame/error_texts.h"
#include "frame/frame_state.h"
#include "frame/media.h"
#include "frame/overlays.h"
#include "frame/play_state.h"
#include "frame/scene_numbers.h"
#include "frame/scene_states.h"
#include "kit/kit.h"
#include "rules/command_table.h"
#include "rules/event_table.h"
#include "save/slots.h"
#include "script/interpreter.h"
#include "script/layer_roles.h"
#include "script/motion.h"
#include "script/stage.h"
#include "script/view_modes.h"

// The values 1 and 2 start the continue or the farewell scene. The values 3 and 4 wait for that
// scene to end and then finish the return.
int epilogueState = 0;
int levelUpKind = 0;
// Held in the order level, hp, points, blackMarks, whiteMarks, hiddenPoints, alignment, which is
// the order RestoreSnapshot writes back.
int statSnapshot[7];
int pendingPointCost = 0;

namespace {

// The room's background for where the creature is: the garden outdoors, the room inside.
// The epilogue's return asks for outdoors 1; the level-up takes any other value than 0 as
// outdoors, as the sprite sets do.
void LoadPlaceBackground(bool anyOutdoors) {
    if (stage.bgImage != 0)
        FreeImage(stage.bgImage);
    const int where =
        currentSlot >= 0 && currentSlot < SlotCount ? slotRecords[currentSlot].outdoors : 0;
    // With outdoors 2, the level-up (anyOutdoors true) shows the garden, while the epilogue's
    // return shows the room.
    const bool outdoors = anyOutdoors ? where != 0 : where == 1;
    stage.bgImage = LoadImageFile(outdoors ? "PAMU\\bg\\bg04.jpg" : "PAMU\\bg\\bg01.jpg");
}

void RestoreSnapshot() {
    // The caller must have checked that currentSlot is a valid slot.
    CharacterRecord& r = slotRecords[currentSlot];
    int* fields[7] = {&r.level,      &r.hp,           &r.points,   &r.blackMarks,
                      &r.whiteMarks, &r.hiddenPoints, &r.alignment};
    for (int j = 0; j < 7; j++)
        *fields[j] = statSnapshot[j];
    WriteCurrentSlot();
}

void EpilogueStep() {
    if (epilogueState == 0 || sceneNumber != 0)
        return;
    // Case 1 goes to 3 and case 2 goes to 4 once the queued scene is set. States 3 and 4 run only
    // after that scene has ended, because of the early return above.
    switch (epilogueState) {
    case 1:
        sceneNumber = ContinueEpilogueScene;
        epilogueState = 3;
        break;
    case 2:
        sceneNumber = FarewellEpilogueScene;
        epilogueState = 4;
        break;
    case 3:
        // The slot is saved only once play has begun.
        if (frameState.sceneState >= PlayState)
            WriteCurrentSlot();
        LoadPlaceBackground(false);
        epilogueState = 0;
        break;
    case 4:
        StopMusicFile();
        stage.guestLeaving = 0;
        frameState.sceneState = TitleState;
        epilogueState = 0;
        break;
    default:
        epilogueState = 0;
        break;
    }
}

// Brings the creature back from the command view once scene 982 has ended there.
void ReturnFromLevelChange() {
    ResetIdleMotion();
    idleDeadline = 0;
    ClearStatChanges();
    stage.viewMode = RoomView;
    PutAwayBlackboard();
    ReloadLayerImages("PAMU\\ch\\");
    ClearLayerImage(stage.layers[BoardLayer]);
    stage.bgScale = 1.0;
    stage.motionStopLevel = 1;
    ResetRoomLayout();
    stage.sidePanelShown = 0;
}

void LevelUpStep() {
    // Waits until scene 982 has ended and the view is still the command view.
    if (levelUpKind == 0 || sceneNumber != 0 || stage.viewMode != CommandView)
        return;
    ReturnFromLevelChange();
    const bool slotChosen = currentSlot >= 0 && currentSlot < SlotCount;
    switch (levelUpKind) {
    case 2:
        LoadPlaceBackground(true);
        sceneNumber = LevelReachedScene + 2;
        break;
    case 3:
    case 4:
        sceneNumber = LevelReachedScene + levelUpKind;
        break;
    case 5:
        // White 5 against black 3 gives the good outcome. White 3, black 5 and points 100 give the
        // bad one, because points must be over 100.
        if (slotChosen &&
            (slotRecords[currentSlot].whiteMarks - slotRecords[currentSlot].blackMarks > 0 ||
             slotRecords[currentSlot].points > 100)) {
            sceneNumber = GoodOutcomeScene;
            epilogueState = 1;
        } else {
            if (slotChosen)
                RestoreSnapshot();
            sceneNumber = BadOutcomeScene;
            epilogueState = 2;
        }
        break;
    case 10:
        if (slotChosen)
            RestoreSnapshot();
        sceneNumber = ExhaustedScene;
        epilogueState = 2;
        break;
    default:
        ShowMessageBox(0, "level up error", ErrorCaption);
        break;
    }
    // Cleared on every path, including the error, so an unknown kind is reported once and not
    // every frame.
    levelUpKind = 0;
}

// Once a visit's farewell has been said: the host alone in the room again, its tune back.
void GuestDepartureStep() {
    if (!stage.guestLeaving || sceneNumber != 0)
        return;
    ResetGuestValues();
    stage.guestMotionStopLevel = 0;
    stage.guestSeated = 0;
    PlayRoomMusic();
    ClearLayerImages();
    LoadHostSpriteSet();
    // The player's choice of which motions run outlasts the visit.
    const int flap = hostFlapOn, vertical = hostVerticalOn, walk = hostWalkOn;
    ResetIdleMotion();
    hostFlapOn = flap;
    hostVerticalOn = vertical;
    hostWalkOn = walk;
    ResetRoomLayout();
    selectedCommand = 0;
    stage.guestLeaving = 0;
    sceneNumber = GuestLeftScene;
}

void ArmIdleTimer() {
    // The deadline is 20 s plus a random part. It is masked to 31 bits so it fits a non-negative
    // int on the wrapping tick counter.
    const unsigned deadline =
        static_cast<unsigned>(GetTickMs()) + 20000u + static_cast<unsigned>(RandomUpTo(20000));
    idleDeadline = static_cast<int>(deadline & 0x7FFFFFFF);
}

// "Now is past the deadline" on the wrapping counter: a deadline set just before the wrap
// still expires on time, and one not yet reached is at most 40 s ahead.
bool IdleTimerExpired() {
    // A difference of 0 or more than 0x40000000 counts as not yet due.
    const int passed = TickDifference(GetTickMs(), idleDeadline);
    return passed > 0 && passed < 0x40000000;
}

// The hour's idle command id: mornings, forenoons, afternoons, evenings, nights, small hours.
int HourIdleId() {
    DateTime now{};
    GetLocalDateTime(&now);
    struct HourRange {
        int first, last, id;
    };
    // The six ranges together cover hours 0 to 23, so the time error below needs an hour outside
    // that span.
    static const HourRange hours[6] = {
        {6, 9, IdleHourFirstId},       {10, 13, IdleHourFirstId + 1}, {14, 16, IdleHourFirstId + 2},
        {17, 20, IdleHourFirstId + 3}, {21, 23, IdleHourFirstId + 4}, {0, 5, IdleHourFirstId + 5},
    };
    for (const HourRange& h : hours)
        if (now.hour >= h.first && now.hour <= h.last)
            return h.id;
    ShowMessageBox(0, "time error", ErrorCaption);
    return IdleHourFirstId + 5;
}

void RoomIdleTimer() {
    // While the board is out, the timer is re-armed on every call, so no idle command fires until
    // it is put away.
    if (idleDeadline == 0 || boardOut == 1) {
        ArmIdleTimer();
        return;
    }
    if (!IdleTimerExpired())
        return;
    const int r = RandomUpTo(100);
    // An odd r (half the draws) gives the odd idle id. An even r below 50 gives the even id, and
    // an even r of 50 or more gives the hour's id. For example, 37, 42 and 64 take the three
    // branches in turn.
    if (r % 2 == 1)
        commandId = IdleRandomOddId;
    else if (r < 50)
        commandId = IdleRandomEvenId;
    else
        commandId = HourIdleId();
    idleDeadline = 0;
}

void ChooserStep() {
    if (frameState.sceneState < PlayState || sceneNumber != 0)
        return;
    // In the command view, only clicks on the host's body count. With a guest, visit clicks count
    // unless the options are open, which discard the selected command.
    if (stage.viewMode == CommandView) {
        if (const int id = ClickedHostBodyId())
            commandId = id;
    } else if (stage.guestId != 0) {
        if (optionsOpen == 0) {
            if (const int id = ClickedVisitId())
                commandId = id;
        } else {
            selectedCommand = 0;
        }
        // A value of -1 means no command this frame. Only then does the guest's idle timer run.
        if (commandId == -1) {
            if (idleDeadline == 0) {
                ArmIdleTimer();
            } else if (IdleTimerExpired()) {
                commandId = stage.guestId + IdleWithGuestBase;
                idleDeadline = 0;
            }
        }
    } else {
        RoomIdleTimer();
    }
    if (commandId != -1) {
        // The cost is read before selectedCommand is cleared, and is kept for the scene that
        // ChooseScene picks.
        pendingPointCost = CommandPointCost(selectedCommand);
        selectedCommand = 0;
        ChooseScene();
        commandId = -1;
    }
}

} // namespace

void InitFollowUps() {
    epilogueState = 0;
    levelUpKind = 0;
    for (int& value : statSnapshot)
        value = 0;
    pendingPointCost = 0;
}

// The order matters: the epilogue and the level change can set a scene, and that scene makes the
// guest departure and the chooser wait.
void RunFollowUps() {
    EpilogueStep();
    LevelUpStep();
    GuestDepartureStep();
    ChooserStep();
}

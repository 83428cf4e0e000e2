/*
 * Starts a friend's visit. DrawGuest reads the current slot's level, draws a number up to that
 * level's highest draw and maps it through GuestByDraw. StartGuestVisit records the guest on the
 * stage, zeroes the guest motion counters and passes the guest's arrival command to ChooseScene.
 * GuestsAtLevel lists the same leading entries of GuestByDraw that the draw indexes.
 */
#include "rules/guest_visit.h"

#include "frame/command_ids.h"
#include "frame/error_texts.h"
#include "frame/play_state.h"
#include "kit/kit.h"
#include "rules/event_table.h"
#include "save/slots.h"
#include "script/motion.h"
#include "script/stage.h"

namespace {

// The guest each draw brings: the tall one is the most common visitor.
constexpr int GuestByDraw[] = {2, 3, 1};

// The highest draw at a level: more guests come as the creature grows.
int HighestDraw(int level) {
    // Level 5 gives 2, so GuestsAtLevel lists all three guests; level 3 gives 1, so it lists two.
    return level <= 2 ? 0 : level == 3 ? 1 : 2;
}

int DrawGuest() {
    // Without a valid slot the level counts as 0, the lowest draw range.
    const int level =
        currentSlot >= 0 && currentSlot < SlotCount ? slotRecords[currentSlot].level : 0;
    const int draw = RandomUpTo(HighestDraw(level));
    // A draw outside the table is reported and yields guest 0, which StartGuestVisit treats as no
    // new guest.
    if (draw < 0 || draw > 2) {
        ShowMessageBox(1, "GUEST IN ERROR", ErrorCaption);
        return 0;
    }
    return GuestByDraw[draw];
}

void StartArrivalScene(int guest) {
    // The arrival id is guest-specific; commandId holds it only while ChooseScene runs and is
    // reset to -1 afterwards.
    commandId = GuestArrivesBase + guest;
    selectedCommand = 0;
    ChooseScene();
    commandId = -1;
}

} // namespace

int GuestsAtLevel(int level, int guests[3]) {
    const int count = HighestDraw(level) + 1;
    for (int i = 0; i < count; i++)
        guests[i] = GuestByDraw[i];
    return count;
}

void StartGuestVisit() {
    stage.guestMotionStopLevel = 0;
    const int guest = DrawGuest();
    // When no guest is drawn, a guest already on stage replays its arrival scene; otherwise
    // nothing more changes.
    if (guest == 0) {
        if (stage.guestId != 0)
            StartArrivalScene(stage.guestId);
        return;
    }
    stage.speakingGuest = guest;
    stage.guestId = guest;
    stage.extraGuestMotion = 0;
    guestMotionCountdown = 0;
    extraGuestCountdown = 0;
    stage.motionStopLevel = 1;
    StartArrivalScene(guest);
}

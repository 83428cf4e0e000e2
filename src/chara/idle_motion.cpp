#include "chara/idle_motion.h"

#include "frame/hover.h"
#include "frame/media.h"
#include "frame/sound_effects.h"
#include "kit/kit.h"
#include "save/slots.h"
#include "script/layer_roles.h"
#include "script/motion.h"
#include "script/stage.h"

namespace {

// A wing turns by this much per frame (about 1.4 degrees).
constexpr double FlapStep = 0.02443460979175664;

void PlayMotionSound(int n, bool quiet) {
    if (!quiet)
        PlaySoundEffect(n);
}

int Sign(int v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// One frame of a wing pair turning: out for five frames of the 20-frame block, back for ten
// and out again for five, so a whole block ends where it began.
void TurnWings(int phase, StageLayer& left, StageLayer& right) {
    const double turn = phase >= 5 && phase <= 14 ? -FlapStep : FlapStep;
    left.angle += turn;
    right.angle -= turn;
}

void StartWingedCycle(int x, int oldWalkStep, bool quiet) {
    if (!hostWalkOn)
        return;
    if (RandomUpTo(3) != 0) {
        walkStep = oldWalkStep;
        return;
    }
    walkStep = 2 * RandomUpTo(4) - 4;
    // Near the walls a newly chosen step turns back half of the time.
    if (x > 450 && RandomUpTo(1) == 1 && walkStep > 0)
        walkStep = -walkStep;
    if (x < 210 && RandomUpTo(1) == 1 && walkStep < 0)
        walkStep = -walkStep;
    PlayMotionSound(WingBeatSound, quiet);
}

void StartWinglessCycle(int x) {
    const int r = RandomUpTo(7);
    if (r == 0) {
        hopCount = RandomUpTo(3) + 1;
        walkStep = 2 * RandomUpTo(1) - 1;
        // A hop never lands beyond the room's edges.
        const int reach = 20 * hopCount + 10;
        if (walkStep == -1 && x - reach < 90)
            walkStep = 1;
        if (walkStep == 1 && x + reach > 570)
            walkStep = -1;
    } else if (r <= 3) {
        walkStep = RandomUpTo(4) - 2;
    }
    // A hop then happens in place.
    if (stage.motionStopLevel > 0)
        walkStep = 0;
}

void StartHostCycle(int kind, int x, bool quiet) {
    const int oldWalkStep = walkStep;
    hostFlapOn = 1;
    hostVerticalOn = 1;
    hostWalkOn = 1;
    hopCount = 0;
    walkStep = 0;
    motionDeltaX = 0;
    motionDeltaY = 0;
    hostWinged = kind == 0 ? 1 : 0;
    if (stage.motionStopLevel > 0)
        hostWalkOn = 0;
    if (stage.motionStopLevel > 1)
        hostVerticalOn = 0;
    if (stage.motionStopLevel > 2)
        hostFlapOn = 0;
    hostMotionCountdown = 119;
    if (kind == 0)
        StartWingedCycle(x, oldWalkStep, quiet);
    else
        StartWinglessCycle(x);
}

// Two of every three 20-frame blocks flap: c 119 to 80 and 59 to 20.
void HostFlap(int c) {
    if ((c / 20) % 3 == 0)
        return;
    TurnWings(c % 20, stage.layers[HostWingLayers[0]], stage.layers[HostWingLayers[1]]);
}

// Over a cycle the creature sinks 7 pixels, rises 25 and sinks 18.
void HostFloat(int c) {
    if (c % 2 != 0)
        motionDeltaY = 0;
    else if (c >= 105 || c <= 34)
        motionDeltaY = 1;
    else if (c >= 45 && c <= 94)
        motionDeltaY = -1;
    else
        motionDeltaY = 0;
}

// Crouch for 4 frames, wait, take off at c 110 with speed -h, and gravity adds 1 every ten
// frames until the creature is back at its take-off height; then it stands up again.
void HostHop(int c, bool quiet) {
    const int h = hopCount;
    if (c == 119)
        PlayMotionSound(StepSound, quiet);
    if (c >= 116) {
        motionDeltaY = 1;
        return;
    }
    if (c <= 3) {
        motionDeltaX = 0;
        motionDeltaY = -1;
        return;
    }
    if (c >= 111) {
        motionDeltaX = 0;
        motionDeltaY = 0;
    } else if (c == 110) {
        motionDeltaX = walkStep;
        motionDeltaY = -h;
    } else {
        motionDeltaX = walkStep;
        if (c % 10 == 0)
            motionDeltaY++;
    }
    if (motionDeltaY > h) {
        motionDeltaY = 0;
        motionDeltaX = 0;
        hostMotionCountdown = 4;
        PlayMotionSound(StepSound, quiet);
    }
}

// One pixel every |walkStep| frames.
void WingedWalk(int c) {
    if (walkStep != 0)
        motionDeltaX = c % walkStep == 0 ? Sign(walkStep) : 0;
}

// A little bouncing step at the start of the cycle: 10 frames for kind 1, 20 for kind 2.
void WinglessWalk(int kind, int c, bool quiet) {
    if (c == 119)
        PlayMotionSound(StepSound, quiet);
    const int period = kind == 1 ? 10 : 20;
    if (c < 120 - period) {
        motionDeltaX = 0;
        motionDeltaY = 0;
        return;
    }
    const int phase = c % period;
    const bool beat = c % 4 == 0;
    const bool rising = kind == 1 ? phase >= 6 : phase >= 11;
    const bool falling = kind == 1 ? phase <= 3 : phase <= 7;
    motionDeltaY = beat && rising ? -1 : beat && falling ? 1 : 0;
    motionDeltaX = c % walkStep == 0 ? Sign(walkStep) : 0;
}

void MoveHost(int kind) {
    for (int i = 7; i <= 13; i++) {
        StageLayer& l = stage.layers[i];
        l.x += motionDeltaX;
        l.y += motionDeltaY;
        // The wingless pictures face left unmirrored.
        if (kind != 0 && walkStep != 0)
            l.flipped = walkStep > 0 ? 1 : 0;
    }
    if (kind != 0)
        return;
    // The winged creature holds the blackboard, and the remembered hover rectangle of a
    // board button goes with it.
    stage.layers[BoardLayer].x += motionDeltaX;
    stage.layers[BoardLayer].y += motionDeltaY;
    if (hoverTag == 1) {
        hoverLeft += motionDeltaX;
        hoverRight += motionDeltaX;
        hoverTop += motionDeltaY;
        hoverBottom += motionDeltaY;
    }
}

void MoveLayersDown(int first, int last, int offset) {
    for (int i = first; i <= last; i++)
        stage.layers[i].y += offset;
}

int GuestBob(int g) {
    if (g % 2 != 0)
        return 0;
    if (g >= 115 || g <= 44)
        return -1;
    return g >= 55 && g <= 104 ? 1 : 0;
}

int ExtraBob(int e) {
    if (e % 2 != 0)
        return 0;
    if (e >= 65 && e <= 114)
        return -1;
    return e >= 5 && e <= 54 ? 1 : 0;
}

// Guest 3's wings rest in one 20-frame block of three: `restBlock` 1 for the visiting
// guest, 2 for the extra figure, so the two never beat in step.
void GuestFlap(int countdown, int restBlock) {
    if ((countdown / 20) % 3 == restBlock)
        return;
    TurnWings(countdown % 20, stage.layers[GuestWingLayers[0]], stage.layers[GuestWingLayers[1]]);
}

} // namespace

void HostIdleStep(bool quiet) {
    const int kind = CurrentKind();
    const int x = stage.layers[HostAnchorLayer].x;
    if (hostMotionCountdown > 0)
        hostMotionCountdown--;
    else
        StartHostCycle(kind, x, quiet);
    const int c = hostMotionCountdown;
    const bool winged = kind == 0 && hostWinged == 1;
    if (hostFlapOn && winged)
        HostFlap(c);
    if (hostVerticalOn) {
        if (winged)
            HostFloat(c);
        else if (kind != 0 && hopCount > 0)
            HostHop(c, quiet);
    }
    if (hostWalkOn) {
        if (kind == 0)
            WingedWalk(c);
        else if (hopCount == 0 && walkStep != 0)
            WinglessWalk(kind, c, quiet);
    }
    // The winged creature turns round at the walls, from the next frame on.
    if (kind == 0) {
        if (x < 130)
            walkStep = 2;
        if (x > 510)
            walkStep = -2;
    }
    MoveHost(kind);
}

void GuestIdleStep() {
    if (guestMotionCountdown == 0) {
        guestFlapOn = 1;
        guestBobOn = 1;
        if (stage.guestMotionStopLevel > 0)
            guestBobOn = 0;
        if (stage.guestMotionStopLevel > 1)
            guestFlapOn = 0;
        guestMotionCountdown = 119;
        guestBobOffset = 0;
    } else {
        guestMotionCountdown--;
    }
    const int g = guestMotionCountdown;
    if (stage.guestId == 1 && guestBobOn) {
        guestBobOffset = GuestBob(g);
        MoveLayersDown(1, 3, guestBobOffset);
    } else if (stage.guestId == 3) {
        if (guestFlapOn)
            GuestFlap(g, 1);
        if (guestBobOn) {
            guestBobOffset = GuestBob(g);
            MoveLayersDown(14, 18, guestBobOffset);
        }
    }
}

void ExtraGuestIdleStep() {
    if (extraGuestCountdown == 0) {
        extraGuestCountdown = 119;
        extraGuestBobOffset = 0;
    } else {
        extraGuestCountdown--;
    }
    const int e = extraGuestCountdown;
    if (stage.extraGuestMotion == stage.guestId)
        return;
    if (stage.extraGuestMotion == 1) {
        extraGuestBobOffset = ExtraBob(e);
        MoveLayersDown(1, 3, extraGuestBobOffset);
    } else if (stage.extraGuestMotion == 3) {
        GuestFlap(e, 2);
        extraGuestBobOffset = ExtraBob(e);
        MoveLayersDown(14, 18, extraGuestBobOffset);
    }
}

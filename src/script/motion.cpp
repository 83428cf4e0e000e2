/*
 * Holds the idle motion's shared counters and switches. InitMotion sets start-up values for host
 * and guests alike, while ResetIdleMotion restarts only the host's cycle and leaves the guests'
 * countdowns and bob offsets as they are.
 */
#include "script/motion.h"

#include "save/slots.h"

int hostMotionCountdown;
int hostFlapOn;
int hostVerticalOn;
int hostWalkOn;
int hostWinged;
int walkStep;
int hopCount;
int motionDeltaX;
int motionDeltaY;
int guestMotionCountdown;
int guestBobOn;
int guestFlapOn;
int guestBobOffset;
int extraGuestCountdown;
int extraGuestBobOffset;

void InitMotion() {
    hostMotionCountdown = 0;
    hostFlapOn = 1;
    hostVerticalOn = 1;
    hostWalkOn = 1;
    hostWinged = 0;
    walkStep = 0;
    hopCount = 0;
    motionDeltaX = 0;
    motionDeltaY = 0;
    guestMotionCountdown = 0;
    guestBobOn = 1;
    guestFlapOn = 1;
    guestBobOffset = 0;
    extraGuestCountdown = 0;
    extraGuestBobOffset = 0;
}

void ResetIdleMotion() {
    hostFlapOn = 1;
    hostVerticalOn = 1;
    hostWalkOn = 1;
    hostMotionCountdown = 0;
    motionDeltaX = 0;
    motionDeltaY = 0;
    // Worked out again from CurrentKind() on each reset, whereas InitMotion starts it at 0
    // whatever the kind.
    hostWinged = CurrentKind() == 0 ? 1 : 0;
}

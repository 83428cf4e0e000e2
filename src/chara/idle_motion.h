// The motion values of the host's and the guests' idle animation.
#pragma once

extern int hostMotionCountdown;
extern int hostFlapOn;
extern int hostVerticalOn;
extern int hostWalkOn;
extern int hostWinged;
extern int walkStep;
extern int hopCount;
extern int motionDeltaX;
extern int motionDeltaY;
extern int guestMotionCountdown;
extern int guestBobOn;
extern int guestFlapOn;
extern int guestBobOffset;
extern int extraGuestCountdown;
extern int extraGuestBobOffset;

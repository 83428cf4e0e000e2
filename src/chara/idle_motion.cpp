#include "chara/idle_motion.h"

int hostMotionCountdown = 0;
int hostFlapOn = 1;
int hostVerticalOn = 1;
int hostWalkOn = 1;
int hostWinged = 0;
int walkStep = 0;
int hopCount = 0;
int motionDeltaX = 0;
int motionDeltaY = 0;
int guestMotionCountdown = 0;
int guestBobOn = 1;
int guestFlapOn = 1;
int guestBobOffset = 0;
int extraGuestCountdown = 0;
int extraGuestBobOffset = 0;

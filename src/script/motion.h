// The idle motion's values: chara/idle_motion moves the creatures by them each frame, and
// scenes, view switches and guests reset and stop them, which is why they live in the
// script tier below both.
#pragma once

extern int hostMotionCountdown; // frames left in the host's cycle: 119 first, 0 last
extern int hostFlapOn;
extern int hostVerticalOn; // floating (kind 0) or hopping (kinds 1, 2)
extern int hostWalkOn;
extern int hostWinged; // the host is kind 0; set at each cycle start
extern int walkStep;   // sign: direction; size: frames per one-pixel step (kind 0)
extern int hopCount;   // kinds 1, 2: height of this cycle's hop, 0 for none
extern int motionDeltaX;
extern int motionDeltaY;
extern int guestMotionCountdown;
extern int guestBobOn;
extern int guestFlapOn;
extern int guestBobOffset;
extern int extraGuestCountdown;
extern int extraGuestBobOffset;

// Start-up values of the idle motion.
void InitMotion();
// The host's cycle starts afresh: flapping, floating or hopping and walking on, no movement
// carried over, winged when the current creature is of kind 0.
void ResetIdleMotion();

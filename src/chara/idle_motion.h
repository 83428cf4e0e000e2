// The idle animation: the host walks, floats or hops and flaps, a visiting guest bobs and
// flaps, in 120-frame cycles that nudge the stage layers a pixel at a time.
#pragma once

#include "script/stage.h" // the motion values

// One frame of the host's cycle: layers 7 to 13 move by the frame's deltas (kind 0 also
// turns its wings, layers 8 and 9, and carries the blackboard, layer 21). A new
// motionStopLevel takes effect at the next cycle start. quiet: the host's own sounds keep
// quiet (while an epilogue is pending).
void HostIdleStep(bool quiet);
// One frame of the visiting guest's cycle: guest 1 bobs (layers 1 to 3), guest 3 bobs and
// flaps (layers 14 to 18); guest 2 stands still.
void GuestIdleStep();
// One frame of the cycle of the guest figure named by extraGuestMotion, when it is not the
// visiting guest.
void ExtraGuestIdleStep();

// The blackboard of the room view and its note overlays.
#pragma once

// 1 while a darkening overlay of the blackboard (date picker, note entry) is open.
extern int boardOverlayOpen;

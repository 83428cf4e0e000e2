// What is open over play. Each is written by its owner (the options menu, the sprite sets
// that take the blackboard out and put it away, the blackboard's overlays) and read by
// every tier that must hold still meanwhile; resetting the show toggles closes them all.
#pragma once

extern int optionsOpen;
extern int boardOut;
extern int boardOverlayOpen;

// Start-up values: nothing open.
void InitOverlays();

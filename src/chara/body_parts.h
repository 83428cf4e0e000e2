// The creatures' clickable bodies: a click turns into the command id of the body part hit.
// Nothing here draws; both run once per frame while no scene runs, and their caller stores
// the id they return in commandId.
#pragma once

// Command view: with a command chosen, a click on the host's body takes the click and gives
// region x 100 + the command (regions 1 upper, 2 lower, 3 the wings of the winged
// creature); 0 when nothing was hit. A click that misses plays the miss sound and leaves the
// click and the command chosen.
int ClickedHostBodyId();

// Room view during a visit: hovering a creature sets selectedCommand to 69 + guestId (the
// pointing hand), leaving both sets it to 0. A click on the guest gives
// part x 100 + 69 + guestId (1000 more for the third guest seated) and earns 5 points; a
// click on the host gives 469 + guestId; 0 when nothing was clicked.
int ClickedVisitId();

// The regions of the host's body of a kind in the command view, the hundreds of its command
// ids; returns how many (none for an unknown kind).
int HostBodyRegions(int kind, int regions[3]);
// The command ids a click on a visiting guest's parts can give, seated ones included;
// returns how many.
int GuestClickIds(int guest, int ids[8]);

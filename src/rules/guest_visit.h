// The start of a friend's visit. The scenes carry the rest: the arrival scene brings the
// guest onto the stage, and "ge_fin" or the send-home button end the visit.
#pragma once

// Picks a guest by the creature's level (2 only at level 2 or lower, 2 or 3 at level 3, any
// of 1 to 3 from level 4), makes it the visiting and speaking guest, holds the host still
// and starts the guest's arrival scene through the event table.
void StartGuestVisit();

// The friend button invites a guest from this level on.
constexpr int GuestVisitLevel = 2;
// The guests that can come at a level; returns how many.
int GuestsAtLevel(int level, int guests[3]);

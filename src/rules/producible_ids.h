// The command ids the program can give the event table for a creature at a level: what the
// event table of each kind must answer, and what the content checker and the balance tools
// ask for.
#pragma once

// Body ids at most: three regions × 42 commands.
constexpr int MostBodyIds = 3 * 42;
// Ids of one guest's visit at most: idle with it, arrival, sent home, host clicked, and its
// part clicks, seated ones included.
constexpr int MostGuestIds = 4 + 8;
// Every id at a level at most: body ids, the eight idle ids and three guests' ids.
constexpr int MostProducibleIds = MostBodyIds + 8 + 3 * MostGuestIds;

// The ids of the commands a level unlocks on each region of the kind's body (region × 100 +
// command), region by region and command by command; returns how many (none for an
// unknown kind or a level below 1).
int BodyCommandIds(int kind, int level, int ids[MostBodyIds]);

// The ids a visit of guest 1 to 3 can give; returns how many (none for another guest).
int GuestVisitIds(int guest, int ids[MostGuestIds]);

// Every id the program can produce for a kind at a level: the body ids, the idle ids 60 to
// 67 and, from the level guests visit, the ids of each guest that can come at the level.
// Returns how many; none for an unknown kind.
int ProducibleIds(int kind, int level, int ids[MostProducibleIds]);

/*
 * Lists every command id the program can pass to the event table. ProducibleIds appends the body
 * ids from BodyCommandIds, then the eight idle ids, then, from GuestVisitLevel on, each available
 * guest's ids from GuestVisitIds, all in one caller array bounded by MostProducibleIds.
 */
#include "rules/producible_ids.h"

#include "chara/body_parts.h"
#include "frame/command_ids.h"
#include "rules/command_table.h"
#include "rules/guest_visit.h"

int BodyCommandIds(int kind, int level, int ids[MostBodyIds]) {
    int regions[3];
    const int count = HostBodyRegions(kind, regions);
    int n = 0;
    for (int r = 0; r < count; r++) {
        // Commands 1 to 30 are checked against freeCommands and 31 to 42 against pointCommands.
        // For example, region 2 with command 5 gives 2 × BodyRegionFactor + 5.
        for (int c = 1; c <= 30; c++)
            if (freeCommands[c - 1].level <= level && n < MostBodyIds)
                ids[n++] = regions[r] * BodyRegionFactor + c;
        for (int c = 31; c <= 42; c++)
            if (pointCommands[c - 31].level <= level && n < MostBodyIds)
                ids[n++] = regions[r] * BodyRegionFactor + c;
    }
    return n;
}

int GuestVisitIds(int guest, int ids[MostGuestIds]) {
    int clicks[8];
    const int count = GuestClickIds(guest, clicks);
    // A guest with no click ids gives nothing, not even its four base ids.
    if (count == 0)
        return 0;
    const int bases[4] = {IdleWithGuestBase, GuestArrivesBase, GuestSentHomeBase,
                          HostClickedWithGuestBase};
    int n = 0;
    for (int base : bases)
        ids[n++] = base + guest;
    for (int i = 0; i < count && n < MostGuestIds; i++)
        ids[n++] = clicks[i];
    return n;
}

int ProducibleIds(int kind, int level, int ids[MostProducibleIds]) {
    int n = BodyCommandIds(kind, level, ids);
    // A kind with no body ids yields an empty list, with no idle ids either.
    if (n == 0)
        return 0;
    ids[n++] = IdleRandomOddId;
    ids[n++] = IdleRandomEvenId;
    for (int hour = 0; hour < 6; hour++)
        ids[n++] = IdleHourFirstId + hour;
    if (level < GuestVisitLevel)
        return n;
    int guests[3];
    const int count = GuestsAtLevel(level, guests);
    for (int g = 0; g < count; g++)
        n += GuestVisitIds(guests[g], ids + n);
    return n;
}

/*
 * Describes the save globals for the state table under fixed numbers and names: the current slot,
 * each slot's record and date, the two sound switches, and the blackboard notes with their dates.
 */
#include "frame/state_fields.h"

#include "save/settings.h"
#include "save/slots.h"

namespace {

// The record's members are given through slot 0's record, the first element of the slotRecords
// list they describe.
const CharacterRecord& first = slotRecords[0];
const StateField recordMembers[] = {
    Field(0, "level", first.level),           Field(0, "hp", first.hp),
    Field(0, "points", first.points),         Field(0, "blackMarks", first.blackMarks),
    Field(0, "whiteMarks", first.whiteMarks), Field(0, "hiddenPoints", first.hiddenPoints),
    Field(0, "alignment", first.alignment),   Field(0, "kind", first.kind),
    Field(0, "outdoors", first.outdoors),     Field(0, "sex", first.sex),
};

const StateField rows[] = {
    Field(50, "currentSlot", currentSlot),
    ListField(slotRecords, ObjectField(60, "slotRecords", recordMembers)),
    ListField(slotDates, Field(70, "slotDates", slotDates[0])),
    Field(640, "soundEffectsOff", soundEffectsOff),
    Field(650, "musicOff", musicOff),
    ListField(boardNotes, Field(700, "boardNotes", boardNotes[0])),
    ListField(boardNoteDates, Field(710, "boardNoteDates", boardNoteDates[0])),
};

} // namespace

const StateTable saveStateFields = TableOf(rows);

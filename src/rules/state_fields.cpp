#include "frame/state_fields.h"

#include "rules/event_table.h"
#include "rules/follow_ups.h"
#include "rules/parameter_table.h"

namespace {

const StateField rows[] = {
    Field(160, "commandId", commandId),
    Field(180, "levelUpKind", levelUpKind),
    Field(190, "idleDeadline", idleDeadline),
    ListField(statChangeMarks, Field(200, "statChangeMarks", statChangeMarks[0])),
    Field(210, "statChangeTimer", statChangeTimer),
    Field(220, "epilogueState", epilogueState),
};

} // namespace

const StateTable rulesStateFields = TableOf(rows);

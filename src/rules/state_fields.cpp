#include "frame/state_fields.h"

#include "rules/event_table.h"
#include "rules/follow_ups.h"
#include "rules/parameter_table.h"

namespace {

const StateField rows[] = {
    Field(170, "pendingPointCost", pendingPointCost),
    Field(180, "levelUpKind", levelUpKind),
    Field(220, "epilogueState", epilogueState),
};

} // namespace

const StateTable rulesStateFields = TableOf(rows);

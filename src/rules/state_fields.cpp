/*
 * Lists three follow-up globals, each with a number and a name, in rulesStateFields.
 */
#include "frame/state_fields.h"

#include "rules/follow_ups.h"

namespace {

const StateField rows[] = {
    Field(170, "pendingPointCost", pendingPointCost),
    Field(180, "levelUpKind", levelUpKind),
    Field(220, "epilogueState", epilogueState),
};

} // namespace

const StateTable rulesStateFields = TableOf(rows);

/*
 * Lists eight screen variables, each paired with a number and its own name, and exports them
 * through TableOf as the single table screensStateFields.
 */
#include "frame/state_fields.h"

#include "screens/blackboard.h"
#include "screens/command_menu.h"

namespace {

const StateField rows[] = {
    Field(150, "selectedCommand", selectedCommand),
    Field(170, "pendingPointCost", pendingPointCost),
    Field(230, "freeCommandPage", freeCommandPage),
    Field(240, "pointCommandPage", pointCommandPage),
    Field(250, "hintState", hintState),
    Field(690, "boardPage", boardPage),
    Field(720, "noteEntryOpen", noteEntryOpen),
    Field(730, "datePickerStep", datePickerStep),
};

} // namespace

const StateTable screensStateFields = TableOf(rows);

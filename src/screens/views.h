// The switch from the room view to the command view.
#pragma once

#include "script/room_view.h"

// Shows the creature large for commands: every layer picture loaded again from the command
// view's folder, the background at 4/3, the command layout, the side panel shown.
void EnterCommandView();

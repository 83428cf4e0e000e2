// The way back from the command view to the room view.
#pragma once

// Switches to the room view: idle motion back on, every layer picture loaded again from
// the room view's folder, the room layout and background scale, the side panel away.
void EnterRoomView();

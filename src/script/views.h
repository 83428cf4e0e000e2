// The switches between the two views of play.
#pragma once

// Shows the creature large for commands: every layer picture loaded again from the command
// view's folder, the background at 4/3, the command layout, the side panel shown.
void EnterCommandView();
// The same without the confirming sound: play started straight in the command view.
void ShowCommandView();

// Back to the room: idle motion on again, every layer picture loaded again from the room
// view's folder, the room layout and background scale, the side panel away. The winged
// creature keeps its board pose while the blackboard is out.
void EnterRoomView();

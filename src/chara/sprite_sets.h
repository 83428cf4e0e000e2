// The host creature's pictures on the stage layers: its sprite set with the room
// background that fits its level and place, and the blackboard taken out or put away.
#pragma once

// 1 while the blackboard is out in the room view.
extern int boardOut;

// Releases every layer's picture and empties its name.
void ClearLayerImages();

// Loads the room background for the current creature's kind, level and place, empties
// every layer and puts the kind's sprite set on layers 8 to 10. A kind other than 0, 1 or
// 2 loads nothing (the callers report it). Layer positions are the caller's.
void LoadHostSpriteSet();

// Puts the blackboard picture on layer 21 (the winged creature also takes its board pose on
// layer 10), plays its sound and sets boardOut. Only called while the board is in.
void TakeOutBlackboard();

// Empties layer 21 (the winged creature goes back to its standing pose), plays its sound
// and clears boardOut.
void PutAwayBlackboard();

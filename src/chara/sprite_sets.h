// The host creature's pictures on the stage layers: its sprite set with the room
// background that fits its level and place, and the blackboard taken out or put away.
#pragma once

#include "script/stage.h" // boardOut among the show toggles

// The room-view pictures of each kind, below "PAMU\ch\"; an empty name leaves the layer
// empty.
struct SpriteSet {
    const char* layerNames[3]; // layers 8, 9, 10
};
extern const SpriteSet spriteSets[3];

// Room backgrounds by kind; the level 1 columns apply whenever the level is below 2.
struct RoomBackgrounds {
    const char* room;
    const char* roomLevel1;
    const char* outdoors;
    const char* outdoorsLevel1;
};
extern const RoomBackgrounds roomBackgrounds[3];

// The winged creature's poses on layer 10 with the board out and in, and the boards on
// layer 21: the one it holds, and the easel of the other two. Below "PAMU\ch\"; the boards
// are only ever shown in the room view.
constexpr const char* BoardPoseName = "pafu\\pafu_defo_02.png";
constexpr const char* StandingPoseName = "pafu\\pafu_defo_01.png";
constexpr const char* BoardNames[2] = {"common\\black_borad1.png", "common\\black_borad2.png"};

// Releases every layer's picture and empties its name.
void ClearLayerImages();

// Loads the room background for the current creature's kind, level and place, empties
// every layer and puts the kind's sprite set on layers 8 to 10. A kind other than 0, 1 or
// 2 loads nothing (the callers report it). Layer positions are the caller's.
void LoadHostSpriteSet();
// The room background alone, as above.
void LoadRoomBackground();

// Puts the blackboard picture on layer 21 (the winged creature also takes its board pose on
// layer 10), plays its sound and sets boardOut. Only called while the board is in.
void TakeOutBlackboard();

// Empties layer 21 (the winged creature goes back to its standing pose), plays its sound
// and clears boardOut.
void PutAwayBlackboard();

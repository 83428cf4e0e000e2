// The sound effects the program itself plays, by their entry in SoundEffects. Scripts name
// their effects by number and may play any of them.
#pragma once

constexpr int QuestionSound = 2;      // a question box appears
constexpr int HoverSound = 3;         // the pointer enters a button
constexpr int ConfirmSound = 4;       // a button, menu line or answer acts
constexpr int DropCommandSound = 5;   // a right click drops the chosen command
constexpr int StartSound = 6;         // play begins: the notice agreed, the title's start
constexpr int LoadSlotSound = 8;      // a filled slot row clicked
constexpr int NewSlotSound = 9;       // an empty slot row clicked
constexpr int DeleteSlotSound = 10;   // a slot deleted
constexpr int TutorialPageSound = 11; // the next tutorial page
constexpr int TutorialEndSound = 12;  // the last tutorial page closed
constexpr int PopUpSound = 13;        // a menu, overlay, balloon or the board comes up
constexpr int PageSound = 14;         // a command or board page turns
constexpr int EraseNoteSound = 15;    // a board note wiped
constexpr int PutAwaySound = 16;      // a board overlay closes
constexpr int ChosenSound = 17;       // a command tile chosen
constexpr int StepSound = 20;         // the creature's steps and hops
constexpr int TypingSound = 21;       // the description box types, looping
constexpr int WingBeatSound = 22;     // the creature's wings beat
constexpr int RefusalSound = 24;      // a refused tile, a click beside the creature

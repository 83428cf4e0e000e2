// The event table: which scene answers a command id.
#pragma once

#include "frame/play_state.h" // commandId

struct CharacterRecord;

constexpr int EventRows = 2000;
constexpr int EventColumns = 17;

// Column 0 the scene, 1 the command id, 2 to 11 the lowest and highest level, blackMarks,
// whiteMarks, hiddenPoints and alignment, 12 the base weight, 13 to 16 the weight
// coefficients of blackMarks, whiteMarks, hiddenPoints and alignment.
extern int EventTable[EventRows][EventColumns];

// The table files of the three kinds, by kind.
extern const char* const EventTableFiles[3];

// Whether a row's ranges hold the record's level, marks, hidden points and alignment.
bool EventRowPasses(const int* row, const CharacterRecord& record);

// Reads "KEMU\par\ev_<kind>.csv" of the current kind over the table; "~" also separates,
// so that a range fits one cell. A file that cannot be opened is reported and ends the
// program.
void LoadEventTable();

// Draws a scene for commandId by weight among the rows whose ranges hold the current
// creature, and stores it in sceneNumber; with no passing row and no scene running it
// reports "ev_check error command_id=N" and starts nothing.
void ChooseScene();

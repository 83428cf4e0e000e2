// The parameter table: what each scene, once ended in the command view, does to the
// creature's stats, and the change marks the status panel blinks afterwards.
#pragma once

#include "frame/play_state.h" // the change marks

constexpr int ParameterRows = 2000;
constexpr int ParameterColumns = 7;

// Column 0 the scene number, columns 1 to 6 the changes of hp, points, blackMarks,
// whiteMarks, hiddenPoints and alignment.
extern int ParameterTable[ParameterRows][ParameterColumns];

// The table files of the three kinds, by kind.
extern const char* const ParameterTableFiles[3];

// Reads "KEMU\par\par_<kind>.csv" of the current kind over the table. A file that cannot be
// opened is reported and ends the program; the table keeps its old rows.
void LoadParameterTable();

// Adds the row of lastSceneNumber to the current slot's record: caps and clamps, the change
// marks, the level-up table and exhaustion (both start scene 982), then saves the slot.
// Without a row for the scene it reports "event_error" and ends the program.
void ApplyParameterRow();

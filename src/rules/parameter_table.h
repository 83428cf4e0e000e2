// The parameter table: what each scene, once ended in the command view, does to the
// creature's stats, and the change marks the status panel blinks afterwards.
#pragma once

#include "frame/play_state.h" // the change marks

constexpr int ParameterRows = 2000;
constexpr int ParameterColumns = 7;

// Column 0 the scene number, columns 1 to 6 the changes of hp, points, blackMarks,
// whiteMarks, hiddenPoints and alignment.
extern int ParameterTable[ParameterRows][ParameterColumns];

// The highest hp at each level, 1 to 5.
constexpr int hpCaps[5] = {200, 500, 1000, 2000, 5000};

struct LevelStep {
    int level;
    int marksNeeded; // blackMarks + whiteMarks
    int hp;
};
// What the sum of both marks raises each level to; the new level also names levelUpKind.
constexpr LevelStep levelSteps[4] = {
    {1, 400, 500},
    {2, 800, 1000},
    {3, 1500, 2000},
    {4, 3000, 5000},
};

// The table files of the three kinds, by kind.
extern const char* const ParameterTableFiles[3];

// Reads "KEMU\par\par_<kind>.csv" of the current kind over the table. A file that cannot be
// opened is reported and ends the program; the table keeps its old rows.
void LoadParameterTable();

// Adds the row of lastSceneNumber to the current slot's record: caps and clamps, the change
// marks, the level-up table and exhaustion (both start scene 982), then saves the slot.
// Without a row for the scene it reports "event_error" and ends the program.
void ApplyParameterRow();

// The parameter table: what each scene, once ended in the command view, does to the
// creature's stats, and the change marks the status panel blinks afterwards.
#pragma once

constexpr int ParameterRows = 2000;
constexpr int ParameterColumns = 7;

// Column 0 the scene number, columns 1 to 6 the changes of hp, points, blackMarks,
// whiteMarks, hiddenPoints and alignment.
extern int ParameterTable[ParameterRows][ParameterColumns];

// One mark per stat, in record order from level: +1 rose, -1 fell, 0 none.
extern int statChangeMarks[7];
// 0 while no marks blink, else the blink phase (the status panel advances it).
extern int statChangeTimer;

// No marks and no blink.
void ClearStatChanges();

// Start-up values of the marks (the table keeps what it was loaded with).
void InitParameterTable();

// The table files of the three kinds, by kind.
extern const char* const ParameterTableFiles[3];

// Reads "KEMU\par\par_<kind>.csv" of the current kind over the table. A file that cannot be
// opened is reported and ends the program; the table keeps its old rows.
void LoadParameterTable();

// Adds the row of lastSceneNumber to the current slot's record: caps and clamps, the change
// marks, the level-up table and exhaustion (both start scene 982), then saves the slot.
// Without a row for the scene it reports "event_error" and ends the program.
void ApplyParameterRow();

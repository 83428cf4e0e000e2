// The settings file "system.dat": the ten blackboard notes with their dates and the two
// sound switches, shared by all slots. Its presence also means the launch notice was agreed.
#pragma once

#include "kit/kit.h"

constexpr int NoteCount = 10;
constexpr int NoteBytes = 101;

extern char boardNotes[NoteCount][NoteBytes];
extern DateTime boardNoteDates[NoteCount];
extern int soundEffectsOff;
extern int musicOff;

// 1 if the file was read, 0 if it does not exist (nothing changes then).
int ReadSettings();
// Rewrites the file; a failed write is silent and leaves the old file as it was.
void WriteSettings();

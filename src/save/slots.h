// The six save slots: one creature record each and the date of its last save, and the
// 64-byte slot files "save\save_%d.dat".
#pragma once

#include "kit/kit.h"

struct CharacterRecord {
    int level;
    int hp;
    int points;
    int blackMarks;
    int whiteMarks;
    int hiddenPoints;
    int alignment;
    int kind; // 0, 1, 2; -1 for an empty slot
    int outdoors;
    int sex;
};

constexpr int SlotCount = 6;

extern CharacterRecord slotRecords[SlotCount];
extern DateTime slotDates[SlotCount];
// The slot being played or chosen on the title; -1 for none.
extern int currentSlot;

// The kind of the creature in play; kind 0 while no slot is chosen.
int CurrentKind();

// Reads every slot file; a missing file, or one too short to hold the kind, makes its slot
// empty (kind -1); fields past the end of a short file keep their values.
void ReadAllSlots();

// Stamps the current slot with the local time and writes its file. Without a current slot
// it reports "save error"; when the file cannot be written (no "save" folder, a full disk,
// a folder in its place) it reports the missing folder and ends the program, the old file
// left whole.
void WriteCurrentSlot();

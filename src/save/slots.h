// The six save slots: one creature record each and the date of its last save, and the
// 64-byte slot files "save\save_%d.dat".
#pragma once

#include "frame/platform/kit.h"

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

// Reads every slot file; a missing file makes its slot empty (kind -1), and fields past
// the end of a short file keep their values.
void ReadAllSlots();

// Stamps the current slot with the local time and writes its file. Without a current slot
// it reports "save error"; without the "save" folder it reports it and ends the program.
void WriteCurrentSlot();

// The first half of WriteCurrentSlot: the stamped record written, flushed to disk, in a
// temporary file beside the slot file, which is untouched. 1 when written, 0 when the
// writing failed (the temporary file is removed), -1 when the file could not be opened.
int WriteCurrentSlotTemp();

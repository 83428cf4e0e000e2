// The rows of the slot list: one line per save slot with its creature and date.
#pragma once

// The y of slot row i's text; the row's band reaches 32 pixels above it and 48 below.
constexpr int SlotRowY(int slot) {
    return 32 + 80 * slot;
}

// Formats filled slot i's line, "No.%d %s LV%d　%s　　%d年%d月%d日%d時%d分%d秒", into out.
void SlotRowText(int slot, char* out, int size);

// Draws slot i's text: number, sex, level, creature and date, with "DELETE" at the right;
// an empty slot invites a new creature instead.
void DrawSlotRow(int slot);

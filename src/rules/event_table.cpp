/*
 * Loads the current kind's event table and draws from it the scene that answers commandId.
 * LoadEventTable must fill EventTable before ChooseScene reads it. ChooseScene keeps only the rows
 * for commandId whose ranges EventRowPasses accepts for the current slot's record. It then spends
 * a random draw across their RowWeight values and writes the winner to sceneNumber.
 */
#include "rules/event_table.h"

#include <cstdio>

#include "frame/error_texts.h"
#include "frame/frame_state.h"
#include "frame/play_state.h"
#include "kit/kit.h"
#include "rules/table_file.h"
#include "save/slots.h"
#include "script/interpreter.h"

int EventTable[EventRows][EventColumns];

const char* const EventTableFiles[3] = {
    "KEMU\\par\\ev_pafu.csv",
    "KEMU\\par\\ev_popuru.csv",
    "KEMU\\par\\ev_nuiru.csv",
};

namespace {

bool InRange(int value, int lowest, int highest) {
    return value >= lowest && value <= highest;
}

// Each quotient is truncated on its own; the sum runs wide so extreme tables cannot
// overflow it.
long long RowWeight(const int* row, const CharacterRecord& r) {
    // A row whose base weight is 0 never wins, whatever its coefficients. For example, base 10
    // with coefficient 5000 on blackMarks and 30 marks weighs 10 + 5000*30/10000 = 25.
    if (row[12] == 0)
        return 0;
    return row[12] + static_cast<long long>(row[13]) * r.blackMarks / 10000 +
           static_cast<long long>(row[14]) * r.whiteMarks / 10000 +
           static_cast<long long>(row[15]) * r.hiddenPoints / 10000 +
           static_cast<long long>(row[16]) * r.alignment / 10000;
}

} // namespace

bool EventRowPasses(const int* row, const CharacterRecord& r) {
    return InRange(r.level, row[2], row[3]) && InRange(r.blackMarks, row[4], row[5]) &&
           InRange(r.whiteMarks, row[6], row[7]) && InRange(r.hiddenPoints, row[8], row[9]) &&
           InRange(r.alignment, row[10], row[11]);
}

void LoadEventTable() {
    int kind = 0;
    // With no slot chosen, kind stays 0 and the first kind's file is read. A slot whose kind is
    // outside 0 to 2 is reported and ends the program before any file is read.
    if (currentSlot >= 0 && currentSlot < SlotCount) {
        kind = slotRecords[currentSlot].kind;
        if (kind < 0 || kind > 2) {
            ShowMessageBox(1, "ev_sys_read_error", ErrorCaption);
            ShowMessageBox(1, "FILE OPEN ERROR3", ErrorCaption);
            frameState.endRequested = 1;
            return;
        }
    }
    if (!LoadTableFile(EventTableFiles[kind], &EventTable[0][0], EventRows, EventColumns, true)) {
        ShowMessageBox(1, "FILE OPEN ERROR3", ErrorCaption);
        frameState.endRequested = 1;
    }
}

void ChooseScene() {
    // Without a creature the values tested are those of an empty record.
    static const CharacterRecord none = {};
    const CharacterRecord& r =
        currentSlot >= 0 && currentSlot < SlotCount ? slotRecords[currentSlot] : none;
    // Each passing row subtracts its weight from the draw until one weight exceeds what is left.
    // With draw 30 and weights 20 then 25, the first leaves 10 and the second wins. If no row
    // wins, the last passing row's scene stands. With no passing row, sceneNumber keeps its value.
    long long draw = RandomUpTo(99);
    int result = sceneNumber;
    for (const int* row : EventTable) {
        if (row[1] != commandId || !EventRowPasses(row, r))
            continue;
        const long long weight = RowWeight(row, r);
        result = row[0];
        if (draw < weight)
            break;
        draw -= weight;
    }
    sceneNumber = result;
    // This is reached with no passing row while no scene was running, or when the chosen row names
    // scene 0.
    if (result == 0) {
        char text[100];
        std::snprintf(text, sizeof text, "ev_check error command_id=%d", commandId);
        ShowMessageBox(0, text, ErrorCaption);
    }
}

/*
 * Loads the parameter CSV of the current kind into ParameterTable and applies the row of the scene
 * that just ended to the current slot's record. ApplyParameterRow adds columns 1 to 6 to the
 * stats, charges pendingPointCost against points, caps hp by level and clamps each stat to
 * 0..9999. It then sets the change marks and checks the level steps and exhaustion; either of
 * these sets levelUpKind and queues LevelChangeScene before the slot is saved.
 */
#include "rules/parameter_table.h"

#include <cstdio>

#include "frame/error_texts.h"
#include "frame/frame_state.h"
#include "frame/play_state.h"
#include "frame/scene_numbers.h"
#include "kit/kit.h"
#include "rules/follow_ups.h"
#include "rules/table_file.h"
#include "save/slots.h"
#include "script/interpreter.h"

int ParameterTable[ParameterRows][ParameterColumns];
const char* const ParameterTableFiles[3] = {
    "KEMU\\par\\par_pafu.csv",
    "KEMU\\par\\par_popuru.csv",
    "KEMU\\par\\par_nuiru.csv",
};

namespace {

// The record's fields after level, in record and column order.
int* StatField(CharacterRecord& r, int j) {
    // Index 0 is level, which ApplyParameterRow only snapshots; indices 1 to 6 match table columns
    // 1 to 6.
    int* fields[7] = {&r.level,      &r.hp,           &r.points,   &r.blackMarks,
                      &r.whiteMarks, &r.hiddenPoints, &r.alignment};
    return fields[j];
}

const int* FindRow(int scene) {
    // The first row whose scene column matches wins, so a duplicated scene number uses its earlier
    // row.
    for (const int* row : ParameterTable)
        if (row[0] == scene)
            return row;
    return nullptr;
}

} // namespace

void LoadParameterTable() {
    int kind = 0;
    // Without a valid slot the kind-0 file is read.
    if (currentSlot >= 0 && currentSlot < SlotCount) {
        kind = slotRecords[currentSlot].kind;
        if (kind < 0 || kind > 2) {
            ShowMessageBox(1, "KEMU\\par_sys_read_error", ErrorCaption);
            // No path is formed, so the open below fails as an empty one would.
            ShowMessageBox(1, "FILE OPEN ERROR2", ErrorCaption);
            frameState.endRequested = 1;
            return;
        }
    }
    if (!LoadTableFile(ParameterTableFiles[kind], &ParameterTable[0][0], ParameterRows,
                       ParameterColumns, false)) {
        ShowMessageBox(1, "FILE OPEN ERROR2", ErrorCaption);
        frameState.endRequested = 1;
    }
}

void ApplyParameterRow() {
    // A scene previewed without a creature has nothing to change.
    if (currentSlot < 0 || currentSlot >= SlotCount) {
        lastSceneNumber = 0;
        return;
    }
    const int* row = FindRow(lastSceneNumber);
    if (!row) {
        ShowMessageBox(1, "event_error", ErrorCaption);
        lastSceneNumber = 0;
        frameState.endRequested = 1;
        return;
    }
    CharacterRecord& r = slotRecords[currentSlot];
    // The snapshot is taken only while no level change is pending, so it keeps the stats from
    // before the row that triggers one.
    if (levelUpKind == 0)
        for (int j = 0; j < 7; j++)
            statSnapshot[j] = *StatField(r, j);

    bool changed = false;
    for (int j = 1; j <= 6; j++) {
        int& field = *StatField(r, j);
        const int old = field;
        // Sums run wide so that extreme table values clamp instead of overflowing.
        long long value = static_cast<long long>(old) + row[j];
        // For example, points 50, a row value of +10 and a cost of 30 leave 30 points.
        if (j == 2) {
            value -= pendingPointCost;
            // The cost is paid once: a scene started straight after this one (a level-up,
            // going out, sleeping) must not charge it again.
            pendingPointCost = 0;
        }
        // The cap uses the level before any rise: at level 2 the cap is 500, so hp 480 plus 50
        // becomes 500.
        if (j == 1 && r.level >= 1 && r.level <= 5 && value > hpCaps[r.level - 1])
            value = hpCaps[r.level - 1];
        field = static_cast<int>(value < 0 ? 0 : value > 9999 ? 9999 : value);
        // The first stat that changes clears every mark, so only this row's changes show. Each
        // changed stat is marked up (1) or down (-1), and the timer restarts at 4.
        if (field != old) {
            if (!changed)
                for (int& mark : statChangeMarks)
                    mark = 0;
            changed = true;
            statChangeMarks[j] = field > old ? 1 : -1;
            statChangeTimer = 4;
        }
    }

    bool levelRose = false;
    if (levelUpKind == 0) {
        const int marks = r.blackMarks + r.whiteMarks;
        // At most one step is taken per row: level 1 with 900 marks rises to level 2 with hp 500,
        // not to level 3.
        for (const LevelStep& step : levelSteps) {
            if (r.level == step.level && marks >= step.marksNeeded) {
                r.level = step.level + 1;
                r.hp = step.hp;
                levelUpKind = r.level;
                sceneNumber = LevelChangeScene;
                // The step sets hp outright, so hp's up or down mark is cleared.
                statChangeMarks[1] = 0;
                levelRose = true;
                break;
            }
        }
    }
    if (levelRose) {
        if (!changed)
            for (int j = 1; j <= 6; j++)
                statChangeMarks[j] = 0;
        // Mark 0 flags the level rise. The other marks are cleared only when no stat changed in
        // this row.
        statChangeMarks[0] = 1;
        statChangeTimer = 4;
    }
    // Zero hp sets kind 10 unless it is already set. A level rise in the same row has just given
    // hp a nonzero value, so both cannot happen together.
    if (levelUpKind != 10 && r.hp == 0) {
        levelUpKind = 10;
        sceneNumber = LevelChangeScene;
    }
    // The slot is saved after every applied row, and every path leaves lastSceneNumber at 0.
    WriteCurrentSlot();
    lastSceneNumber = 0;
}

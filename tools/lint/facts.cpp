/*
 * Writes the game's facts as JSON. For each level 1 to 5 it gives the HP cap, the rise step and
 * the commands open at that level. For each of the three kinds it gives the body regions, the
 * point command costs, the producible ids per level, and the event and parameter tables as the
 * game's reader reaches them. The JSON is built by string concatenation, and the tablesRead flag
 * starts true and is cleared by any table that fails its check.
 */
#include "facts.h"

#include <cstdio>

#include "chara/body_parts.h"
#include "findings.h"
#include "json.h"
#include "kit/base/sjis.h"
#include "rules/command_table.h"
#include "rules/event_table.h"
#include "rules/parameter_table.h"
#include "rules/producible_ids.h"
#include "script/script_file.h"
#include "table_check.h"

namespace {

// Levels run 1 to HighestLevel; hpCaps is indexed by level - 1.
constexpr int HighestLevel = 5;

// {1, 2} gives "[1, 2]"; a count of 0 gives "[]".
std::string IntList(const int* values, int count) {
    std::string out = "[";
    for (int i = 0; i < count; i++)
        out += (i ? ", " : "") + std::to_string(values[i]);
    return out + "]";
}

bool AllZero(const int* row, int columns) {
    for (int i = 0; i < columns; i++)
        if (row[i] != 0)
            return false;
    return true;
}

// The rows the game's reader reaches, as it reads them.
std::string TableJson(const char* path, int rows, int columns, bool tildeSeparates, bool* read) {
    // CheckTable's reports are discarded here; only its facts are used.
    Findings ignored;
    TableFacts t;
    std::string out = "{\"file\": " + JsonString(Cp932ToUtf8(path)) + ", \"rows\": [";
    // On a failed check the rows list stays empty, so the JSON still closes correctly.
    if (!CheckTable(ignored, path, rows, columns, tildeSeparates, &t)) {
        *read = false;
        return out + "]}";
    }
    int reached = 0;
    // The first row whose rowLines entry is 0 ends the rows that were read.
    while (reached < rows && t.rowLines[reached] != 0)
        reached++;
    // Rows of zeros at the end are the empty table the game reads over (a comment after the
    // last row begins one more).
    while (reached > 0 && AllZero(t.Row(reached - 1), columns))
        reached--;
    // With 3 rows read and the last one all zero, reached is 2 and two rows are written.
    for (int row = 0; row < reached; row++)
        out += (row ? ",\n    " : "\n    ") + IntList(t.Row(row), columns);
    // An empty list closes as "[]" with no line break inside.
    return out + (reached ? "\n  ]}" : "]}");
}

std::string LevelJson(int level) {
    // 42 slots hold the 30 free commands plus the 12 point commands.
    int commands[42];
    int n = 0;
    // Free commands are numbered 1 to 30 and point commands 31 to 42, each mapped to its table by
    // an offset.
    for (int c = 1; c <= 30; c++)
        if (freeCommands[c - 1].level <= level)
            commands[n++] = c;
    for (int c = 31; c <= 42; c++)
        if (pointCommands[c - 31].level <= level)
            commands[n++] = c;
    std::string out = "{\"level\": " + std::to_string(level) +
                      ", \"hpCap\": " + std::to_string(hpCaps[level - 1]);
    // A level with no matching step leaves out both rise fields.
    for (const LevelStep& step : levelSteps)
        if (step.level == level)
            out += ", \"marksToRise\": " + std::to_string(step.marksNeeded) +
                   ", \"hpAfterRise\": " + std::to_string(step.hp);
    return out + ", \"commands\": " + IntList(commands, n) + "}";
}

std::string KindJson(int kind, bool* read) {
    int regions[3];
    const int regionCount = HostBodyRegions(kind, regions);
    std::string out =
        "{\"kind\": " + std::to_string(kind) + ", \"name\": " + JsonString(SceneKindFolders[kind]) +
        ", \"bodyRegions\": " + IntList(regions, regionCount) + ",\n \"pointCosts\": {";
    for (int c = 31; c <= 42; c++)
        out += (c > 31 ? ", \"" : "\"") + std::to_string(c) +
               "\": " + std::to_string(pointCommands[c - 31].cost[kind]);
    out += "},\n \"producibleIds\": [";
    for (int level = 1; level <= HighestLevel; level++) {
        int ids[MostProducibleIds];
        const int count = ProducibleIds(kind, level, ids);
        out += (level > 1 ? ",\n  " : "\n  ") + IntList(ids, count);
    }
    // Both tables write to the same flag, so either one failing clears it, and nothing sets it
    // back to true.
    out += "],\n \"events\": " +
           TableJson(EventTableFiles[kind], EventRows, EventColumns, true, read) +
           ",\n \"parameters\": " +
           TableJson(ParameterTableFiles[kind], ParameterRows, ParameterColumns, false, read);
    return out + "}";
}

} // namespace

std::string GameFactsJson(bool* tablesRead) {
    *tablesRead = true;
    std::string out = "{\"levels\": [";
    for (int level = 1; level <= HighestLevel; level++)
        out += (level > 1 ? ",\n " : "\n ") + LevelJson(level);
    out += "],\n\"kinds\": [";
    for (int kind = 0; kind < 3; kind++)
        out += (kind ? ",\n" : "\n") + KindJson(kind, tablesRead);
    return out + "]}\n";
}

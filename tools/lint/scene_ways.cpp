#include "scene_ways.h"

#include <cstring>
#include <initializer_list>
#include <map>
#include <set>
#include <unordered_set>
#include <vector>

#include "scene_check.h"
#include "script/command_table.h"
#include "script/interpreter_local.h"
#include "script/script_file.h"
#include "script/stage.h"

namespace {

// A scene with more ways through it than this is followed only that far.
constexpr int StepBudget = 400000;

// Where one way through the scene stands. Unknown values (-1) are settled where the script
// first asks for them, by following each possible value.
struct Way {
    int position;
    int commandIndex; // the next command of the cycle at position
    int clearBalloon, clearDescription;
    int toBalloon; // -1 unknown: the scene may begin with either grid
    int flag;
    int sex;    // -1 unknown
    int answer; // -1 unknown: an earlier scene may have asked
    int balloonRow, balloonColumn, descriptionRow, descriptionColumn;
    int loopTop;
    int loopStart[LoopDepth];
    int loopCount[LoopDepth];
    int layerLoad[StageLayerCount]; // 1 + the scene's "ch_load_" that filled it, 0 for none
};

struct Explorer {
    Findings& findings;
    const std::string& path;
    std::map<int, int> loadAt; // the "ch_load_" at each script position, by its index
    std::vector<SceneFacts::Use> loads;
    std::set<int> loadsLeft; // those still up at an "ee"
    std::map<int, Cycle> cycles;
    std::vector<Way> pending;
    std::unordered_set<std::string> started;
    int steps;
};

const Cycle& CycleAt(Explorer& e, int position) {
    auto found = e.cycles.find(position);
    if (found == e.cycles.end())
        found = e.cycles.emplace(position, ParseCycle(position)).first;
    return found->second;
}

void Follow(Explorer& e, Way way) {
    std::string key(sizeof way, '\0');
    std::memcpy(&key[0], &way, sizeof way);
    if (e.started.insert(key).second)
        e.pending.push_back(way);
}

// Follows each value of a field: from the command that asks for an unknown one, or after
// the command that draws or asks it (skip 1).
void Settle(Explorer& e, const Way& way, int Way::*field, std::initializer_list<int> values,
            int skip) {
    for (int v : values) {
        Way next = way;
        next.*field = v;
        next.commandIndex += skip;
        Follow(e, next);
    }
}

void NextRow(int* row, int* column) {
    if (*row < TextRows)
        (*row)++;
    *column = 0;
}

void EndCycle(Way& w, int position) {
    if (w.clearBalloon)
        w.balloonRow = w.balloonColumn = 0;
    if (w.clearDescription)
        w.descriptionRow = w.descriptionColumn = 0;
    w.clearBalloon = w.clearDescription = 0;
    w.commandIndex = 0;
    w.position = position;
}

enum class Step { Next, Moved, End };

// Runs one command of a way; Moved when it set the position itself.
Step RunCommand(Explorer& e, Way& w, const ParsedCommand& c) {
    const std::string_view k = c.row->keyword;
    if (k == "question" && !c.runs) {
        w.answer = 0;
        return Step::Next;
    }
    if (!c.runs)
        return Step::Next;
    const char* skipTo = nullptr;
    if (k == "nl") {
        NextRow(&w.descriptionRow, &w.descriptionColumn);
    } else if (k == "np") {
        w.clearDescription = 1;
    } else if (k == "ba_nl") {
        NextRow(&w.balloonRow, &w.balloonColumn);
    } else if (k == "ba_np") {
        w.clearBalloon = 1;
    } else if (k == "ba_ws" || k == "ba_we") {
        w.toBalloon = k == "ba_ws";
    } else if (k == "ch_load_") {
        const auto found = e.loadAt.find(c.start);
        int load;
        if (found == e.loadAt.end()) {
            load = static_cast<int>(e.loads.size());
            e.loads.push_back({0, c.name, ScriptLine(c.start)});
            e.loadAt[c.start] = load;
        } else {
            load = found->second;
        }
        // An empty name empties the layer: the load finds nothing.
        w.layerLoad[c.layer] = c.name.empty() ? 0 : load + 1;
    } else if (k == "ee") {
        for (int load : w.layerLoad)
            if (load != 0)
                e.loadsLeft.insert(load - 1);
        return Step::End;
    } else if (k == "ec") {
        return Step::End;
    } else if (k == "rand") {
        if (c.value <= 0 || c.value >= 100) {
            w.flag = c.value >= 100;
        } else {
            Settle(e, w, &Way::flag, {0, 1}, 1);
            return Step::End;
        }
    } else if (k == "question") {
        Settle(e, w, &Way::answer, {1, 2}, 1);
        return Step::End;
    } else if (k == "true_s" || k == "false_s") {
        if (w.flag == (k == "true_s" ? 0 : 1))
            skipTo = k == "true_s" ? TrueEndMarker : FalseEndMarker;
    } else if (k == "if_female" || k == "if_male") {
        if (w.sex < 0) {
            Settle(e, w, &Way::sex, {0, 1}, 0);
            return Step::End;
        }
        if (w.sex != (k == "if_female" ? 1 : 0))
            skipTo = NextCommandMarker;
    } else if (k == "ans_l_s" || k == "ans_r_s") {
        if (w.answer < 0) {
            Settle(e, w, &Way::answer, {0, 1, 2}, 0);
            return Step::End;
        }
        if (w.answer != (k == "ans_l_s" ? 1 : 2))
            skipTo = k == "ans_l_s" ? LeftAnswerEndMarker : RightAnswerEndMarker;
    } else if (k == "loop_s") {
        if (w.loopTop == LoopDepth - 1)
            return Step::End;
        w.loopTop++;
        w.loopStart[w.loopTop] = c.end;
    } else if (k == "loop_e") {
        if (w.loopTop < 0)
            return Step::End;
        int& count = w.loopCount[w.loopTop];
        if (count <= 0)
            count = c.value;
        count--;
        if (count > 0) {
            EndCycle(w, w.loopStart[w.loopTop]);
            return Step::Moved;
        }
        w.loopTop--;
    }
    if (!skipTo)
        return Step::Next;
    const int marker = FindMarker(c.end, skipTo);
    if (marker < 0)
        return Step::End;
    EndCycle(w, marker);
    return Step::Moved;
}

// Types two bytes into the way's grid; false when they overflow it.
bool TypeText(Explorer& e, Way& w) {
    if (w.toBalloon < 0) {
        Settle(e, w, &Way::toBalloon, {0, 1}, 0);
        return false;
    }
    int& row = w.toBalloon ? w.balloonRow : w.descriptionRow;
    int& column = w.toBalloon ? w.balloonColumn : w.descriptionColumn;
    if (row >= TextRows || column + 1 >= TextColumns) {
        Report(e.findings, e.path, ScriptLine(w.position),
               w.toBalloon ? "text overflows the balloon (5 rows of 25 two-byte characters)"
                           : "text overflows the description box (5 rows of 25 two-byte "
                             "characters)");
        return false;
    }
    column += 2;
    // After an odd count of text bytes (reported by the scene check) the way goes on at
    // the "@@" the author meant.
    w.position += AtCommand(w.position + 1) ? 1 : 2;
    return true;
}

void Run(Explorer& e, Way w) {
    const int length = interpreter.scriptLength;
    while (w.position < length && e.steps++ < StepBudget) {
        if (!AtCommand(w.position)) {
            if (!TypeText(e, w))
                return;
            continue;
        }
        const Cycle& cycle = CycleAt(e, w.position);
        Step step = Step::Next;
        while (step == Step::Next && w.commandIndex < static_cast<int>(cycle.commands.size())) {
            step = RunCommand(e, w, cycle.commands[w.commandIndex]);
            if (step == Step::Next)
                w.commandIndex++;
        }
        if (step == Step::End)
            return;
        if (step == Step::Next)
            EndCycle(w, cycle.end);
    }
}

} // namespace

void FollowSceneWays(Findings& findings, SceneFacts* facts) {
    Explorer e{findings, facts->path, {}, {}, {}, {}, {}, {}, 0};
    Way start;
    std::memset(&start, 0, sizeof start);
    start.toBalloon = -1;
    start.sex = -1;
    start.answer = -1;
    start.loopTop = -1;
    for (int& s : start.loopStart)
        s = -1;
    Follow(e, start);
    while (!e.pending.empty() && e.steps < StepBudget) {
        const Way way = e.pending.back();
        e.pending.pop_back();
        Run(e, way);
    }
    for (int load : e.loadsLeft)
        facts->layerPictures.push_back(e.loads[load]);
}

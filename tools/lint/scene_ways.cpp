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
#include "text_width.h"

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
    int fontIndex; // the text style's font index
    int balloon;   // the balloon picture this scene loaded (Explorer::balloons), -1 none yet
    // Each grid's row in pixels so far, and where it first ran past its limit (-1 not yet).
    int balloonWidth, balloonOverAt, balloonOverPicture;
    int descriptionWidth, descriptionOverAt;
    int loopTop;
    int loopStart[LoopDepth];
    int loopCount[LoopDepth];
    int layerLoad[StageLayerCount]; // 1 + the scene's "ch_load_" that filled it, 0 for none
};

// A balloon picture a scene loads, and how wide its rows may be (-1: not loadable).
struct BalloonPicture {
    std::string name;
    int width;
    int limit;
};

// A row that runs past its limit, found at the position where it first does.
struct WideRow {
    int row;
    int width; // the widest the row gets on any way
    int picture;
};

struct Explorer {
    Findings& findings;
    const std::string& path;
    bool measures; // the fonts are open
    std::vector<BalloonPicture> balloons;
    std::map<int, WideRow> wideBalloonRows, wideDescriptionRows; // by position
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

// Keeps a finished row that ran past its limit.
void EndRow(std::map<int, WideRow>& wide, int overAt, int row, int width, int picture) {
    if (overAt < 0)
        return;
    WideRow& found = wide.emplace(overAt, WideRow{row, width, picture}).first->second;
    if (width > found.width)
        found.width = width;
}

void EndBalloonRow(Explorer& e, Way& w) {
    EndRow(e.wideBalloonRows, w.balloonOverAt, w.balloonRow, w.balloonWidth, w.balloonOverPicture);
    w.balloonWidth = 0;
    w.balloonOverAt = -1;
}

void EndDescriptionRow(Explorer& e, Way& w) {
    EndRow(e.wideDescriptionRows, w.descriptionOverAt, w.descriptionRow, w.descriptionWidth, -1);
    w.descriptionWidth = 0;
    w.descriptionOverAt = -1;
}

// The number of a balloon picture among those the scene loads, measured once.
int BalloonOf(Explorer& e, const std::string& name) {
    for (size_t i = 0; i < e.balloons.size(); i++)
        if (e.balloons[i].name == name)
            return static_cast<int>(i);
    int width = 0;
    const int limit = BalloonRowLimit("PAMU\\ba\\" + name, &width);
    e.balloons.push_back({name, width, limit});
    return static_cast<int>(e.balloons.size()) - 1;
}

void NextRow(int* row, int* column) {
    if (*row < TextRows)
        (*row)++;
    *column = 0;
}

void EndCycle(Explorer& e, Way& w, int position) {
    if (w.clearBalloon) {
        EndBalloonRow(e, w);
        w.balloonRow = w.balloonColumn = 0;
    }
    if (w.clearDescription) {
        EndDescriptionRow(e, w);
        w.descriptionRow = w.descriptionColumn = 0;
    }
    w.clearBalloon = w.clearDescription = 0;
    w.commandIndex = 0;
    w.position = position;
}

enum class Step { Next, Moved, Forked, End };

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
        EndDescriptionRow(e, w);
        NextRow(&w.descriptionRow, &w.descriptionColumn);
    } else if (k == "np") {
        w.clearDescription = 1;
        w.fontIndex = 1;
    } else if (k == "fdef") {
        w.fontIndex = 1;
    } else if (k == "fsize") {
        w.fontIndex = c.value;
    } else if (k == "ba_load") {
        w.balloon = BalloonOf(e, c.name);
    } else if (k == "ba_nl") {
        EndBalloonRow(e, w);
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
            return Step::Forked;
        }
    } else if (k == "question") {
        Settle(e, w, &Way::answer, {1, 2}, 1);
        return Step::Forked;
    } else if (k == "true_s" || k == "false_s") {
        if (w.flag == (k == "true_s" ? 0 : 1))
            skipTo = k == "true_s" ? TrueEndMarker : FalseEndMarker;
    } else if (k == "if_female" || k == "if_male") {
        if (w.sex < 0) {
            Settle(e, w, &Way::sex, {0, 1}, 0);
            return Step::Forked;
        }
        if (w.sex != (k == "if_female" ? 1 : 0))
            skipTo = NextCommandMarker;
    } else if (k == "ans_l_s" || k == "ans_r_s") {
        if (w.answer < 0) {
            Settle(e, w, &Way::answer, {0, 1, 2}, 0);
            return Step::Forked;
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
            EndCycle(e, w, w.loopStart[w.loopTop]);
            return Step::Moved;
        }
        w.loopTop--;
    }
    if (!skipTo)
        return Step::Next;
    const int marker = FindMarker(c.end, skipTo);
    if (marker < 0)
        return Step::End;
    EndCycle(e, w, marker);
    return Step::Moved;
}

// Measures the two bytes typed at the way's position into its grid's row.
void MeasureText(Explorer& e, Way& w) {
    if (!e.measures)
        return;
    const int width = CellWidth(interpreter.scriptBuffer + w.position, w.fontIndex);
    if (w.toBalloon) {
        w.balloonWidth += width;
        const int limit = w.balloon >= 0 ? e.balloons[w.balloon].limit : -1;
        if (limit >= 0 && w.balloonWidth > limit && w.balloonOverAt < 0) {
            w.balloonOverAt = w.position;
            w.balloonOverPicture = w.balloon;
        }
    } else {
        w.descriptionWidth += width;
        if (w.descriptionWidth > DescriptionRowLimit && w.descriptionOverAt < 0)
            w.descriptionOverAt = w.position;
    }
}

// Types two bytes into the way's grid; false when they overflow it, which ends the scene.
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
        // That row is reported here and not again for its width in pixels.
        if (w.toBalloon)
            EndDescriptionRow(e, w);
        else
            EndBalloonRow(e, w);
        return false;
    }
    MeasureText(e, w);
    column += 2;
    // After an odd count of text bytes (reported by the scene check) the way goes on at
    // the "@@" the author meant.
    w.position += AtCommand(w.position + 1) ? 1 : 2;
    return true;
}

// The way ends here: the rows the player sees last are finished too.
void EndWay(Explorer& e, Way& w) {
    EndBalloonRow(e, w);
    EndDescriptionRow(e, w);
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
        if (step == Step::Forked)
            return;
        if (step == Step::End) {
            EndWay(e, w);
            return;
        }
        if (step == Step::Next)
            EndCycle(e, w, cycle.end);
    }
    // The script ran out without an end (reported by the scene check).
    if (w.position >= length)
        EndWay(e, w);
}

void ReportWideRows(Explorer& e) {
    for (const auto& [position, wide] : e.wideBalloonRows) {
        const BalloonPicture& picture = e.balloons[wide.picture];
        Report(e.findings, e.path, ScriptLine(position),
               "balloon row " + std::to_string(wide.row + 1) + " is " + std::to_string(wide.width) +
                   " px wide; the balloon " + Quoted(picture.name) + " holds " +
                   std::to_string(picture.limit) + " px (its " + std::to_string(picture.width) +
                   " less " + std::to_string(BalloonTextInset) +
                   " each side): shorten the row or break it with \"@@ba_nl\"");
    }
    for (const auto& [position, wide] : e.wideDescriptionRows)
        Report(e.findings, e.path, ScriptLine(position),
               "description box row " + std::to_string(wide.row + 1) + " is " +
                   std::to_string(wide.width) + " px wide; the box holds " +
                   std::to_string(DescriptionRowLimit) + " px (x " +
                   std::to_string(DescriptionTextX) + " to the click marker at x " +
                   std::to_string(ClickMarkX) + "): shorten the row or break it with \"@@nl\"");
}

} // namespace

void FollowSceneWays(Findings& findings, SceneFacts* facts) {
    Explorer e{findings, facts->path, TextFontsReady(), {}, {}, {}, {}, {}, {}, {}, {}, {}, 0};
    Way start;
    std::memset(&start, 0, sizeof start);
    // A scene starts in font 1 (the end of the last one set it back) and with the balloon
    // picture an earlier scene left, which only the running game knows.
    start.fontIndex = 1;
    start.balloon = -1;
    start.balloonOverAt = start.descriptionOverAt = -1;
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
    ReportWideRows(e);
    for (int load : e.loadsLeft)
        facts->layerPictures.push_back(e.loads[load]);
}

#include "rules_check.h"

#include <algorithm>
#include <set>
#include <vector>

#include "frame/scene_numbers.h"
#include "media_check.h"
#include "rules/event_table.h"
#include "rules/parameter_table.h"
#include "rules/producible_ids.h"
#include "save/slots.h"

namespace {

constexpr int HighestLevel = 5;
constexpr int HighestValue = 9999; // marks, hidden points and alignment are kept within it
// A command id whose rows split the values finer than this many records is not searched
// for gaps.
constexpr size_t MostRecords = 200000;

bool RowRead(const TableFacts& t, int row) {
    return t.rowLines[row] != 0;
}

std::string ScenePath(const KindFacts& k, int scene) {
    return k.folder + "\\ev_" + std::to_string(scene) + ".txt";
}

bool HasParameterRow(const KindFacts& k, int scene) {
    for (int row = 0; row < ParameterRows; row++)
        if (RowRead(k.parameters, row) && k.parameters.Row(row)[0] == scene)
            return true;
    return false;
}

// The scenes of the event rows answering any of ids.
std::set<int> ScenesFor(const KindFacts& k, const std::set<int>& ids) {
    std::set<int> scenes;
    for (int row = 0; row < EventRows; row++)
        if (RowRead(k.events, row) && ids.count(k.events.Row(row)[1]))
            scenes.insert(k.events.Row(row)[0]);
    return scenes;
}

// The scenes and every scene they chain to.
std::set<int> WithChains(const KindFacts& k, std::set<int> scenes) {
    std::vector<int> work(scenes.begin(), scenes.end());
    while (!work.empty()) {
        const auto found = k.scenes.find(work.back());
        work.pop_back();
        if (found == k.scenes.end())
            continue;
        for (const SceneFacts::Use& chain : found->second.chains)
            if (scenes.insert(chain.value).second)
                work.push_back(chain.value);
    }
    return scenes;
}

std::set<int> BodyIds(int kind, int level) {
    int ids[MostBodyIds];
    const int count = BodyCommandIds(kind, level, ids);
    return std::set<int>(ids, ids + count);
}

std::set<int> GuestIds(int guest) {
    int ids[MostGuestIds];
    const int count = GuestVisitIds(guest, ids);
    return std::set<int>(ids, ids + count);
}

// Every command id the program can produce for a creature at a level.
std::set<int> ProducibleIdSet(int kind, int level) {
    int ids[MostProducibleIds];
    const int count = ProducibleIds(kind, level, ids);
    return std::set<int>(ids, ids + count);
}

// The values worth trying for one field: 0 and where each row's range starts and ends.
std::vector<int> Probes(const std::vector<const int*>& rows, int lowColumn) {
    std::set<int> probes = {0};
    for (const int* row : rows)
        for (int v : {row[lowColumn], row[lowColumn + 1] + 1})
            if (v >= 0 && v <= HighestValue)
                probes.insert(v);
    return std::vector<int>(probes.begin(), probes.end());
}

// Reports the first record at the level that no row of the id passes; true when it did.
bool CheckCommandId(Findings& f, const KindFacts& k, int id, int level) {
    std::vector<const int*> rows;
    for (int row = 0; row < EventRows; row++)
        if (RowRead(k.events, row) && k.events.Row(row)[1] == id)
            rows.push_back(k.events.Row(row));
    const std::string at = " at level " + std::to_string(level);
    if (rows.empty()) {
        Report(f, k.eventFile, 0, "command id " + std::to_string(id) + " has no row" + at);
        return true;
    }
    const std::vector<int> black = Probes(rows, 4), white = Probes(rows, 6),
                           hidden = Probes(rows, 8), alignment = Probes(rows, 10);
    if (black.size() * white.size() * hidden.size() * alignment.size() > MostRecords)
        return false;
    CharacterRecord r = {};
    r.level = level;
    for (int b : black)
        for (int w : white)
            for (int h : hidden)
                for (int a : alignment) {
                    r.blackMarks = b;
                    r.whiteMarks = w;
                    r.hiddenPoints = h;
                    r.alignment = a;
                    if (std::none_of(rows.begin(), rows.end(),
                                     [&](const int* row) { return EventRowPasses(row, r); })) {
                        Report(f, k.eventFile, 0,
                               "command id " + std::to_string(id) + " has no row that passes" + at +
                                   " (blackMarks " + std::to_string(b) + ", whiteMarks " +
                                   std::to_string(w) + ", hiddenPoints " + std::to_string(h) +
                                   ", alignment " + std::to_string(a) + ")");
                        return true;
                    }
                }
    return false;
}

// The least weight a row can draw with over the values of box (a row of the same shape): each
// coefficient's share is truncated on its own, as the chooser does, so it is least at one
// end of its range.
long long LeastWeight(const int* row, const int* box) {
    if (row[12] == 0)
        return 0;
    long long weight = row[12];
    for (int i = 0; i < 4; i++) {
        const long long c = row[13 + i];
        weight += std::min(c * box[4 + 2 * i] / 10000, c * box[5 + 2 * i] / 10000);
    }
    return weight;
}

bool RangesMeet(const int* a, const int* b) {
    for (int i = 2; i < 12; i += 2)
        if (a[i] > b[i + 1] || b[i] > a[i + 1])
            return false;
    return true;
}

bool RangesHold(const int* outer, const int* inner) {
    for (int i = 2; i < 12; i += 2)
        if (outer[i] > inner[i] || outer[i + 1] < inner[i + 1])
            return false;
    return true;
}

// The chooser draws 0 to 99 and walks the passing rows of the command id in table order,
// taking the first whose weights so far pass the draw. A row after rows that pass wherever
// it does and whose weights already add up to 100 is never reached. Rows that could weigh
// less than nothing leave the sum unsure, and the row is not reported.
void CheckRowReached(Findings& f, const KindFacts& k, int row) {
    const int* r = k.events.Row(row);
    for (int i = 2; i < 12; i += 2)
        if (r[i] > r[i + 1])
            return;
    long long sum = 0;
    int count = 0;
    std::string lines;
    for (int before = 0; before < row; before++) {
        const int* b = k.events.Row(before);
        if (!RowRead(k.events, before) || b[1] != r[1] || !RangesMeet(b, r))
            continue;
        const long long weight = LeastWeight(b, r);
        if (weight < 0)
            return;
        if (!RangesHold(b, r) || weight == 0)
            continue;
        sum += weight;
        count++;
        lines += (lines.empty() ? "" : ", ") + std::to_string(k.events.rowLines[before]);
    }
    if (sum >= 100)
        Report(f, k.eventFile, k.events.rowLines[row],
               "the row is never chosen: the rows of command id " + std::to_string(r[1]) +
                   " above it (line" + (count > 1 ? "s " : " ") + lines +
                   ") pass wherever it does and their chances add "
                   "up to " +
                   std::to_string(sum) +
                   " of the 100 drawn; move it above them or "
                   "lower their chances");
}

void CheckEventRows(Findings& f, const KindFacts& k) {
    const char* fields[5] = {"level", "blackMarks", "whiteMarks", "hiddenPoints", "alignment"};
    for (int row = 0; row < EventRows; row++) {
        if (!RowRead(k.events, row))
            continue;
        const int* r = k.events.Row(row);
        const int line = k.events.rowLines[row];
        if (r[0] == 0 && r[1] == 0)
            continue;
        if (!k.scenes.count(r[0]))
            Report(f, k.eventFile, line,
                   "scene " + std::to_string(r[0]) + " does not exist (" + ScenePath(k, r[0]) +
                       ")");
        for (int i = 0; i < 5; i++)
            if (r[2 + 2 * i] > r[3 + 2 * i])
                Report(f, k.eventFile, line,
                       std::string("the lowest ") + fields[i] +
                           " lies above the highest: the "
                           "row never passes");
        CheckRowReached(f, k, row);
    }
}

// The scenes the program starts by number: the front screens (with no creature chosen,
// from the first kind's folder) and those of play.
std::vector<int> ProgramScenes(int kind) {
    std::vector<int> scenes;
    if (kind == 0) {
        for (int s = LaunchNoticeScene; s <= LaunchNoticeLastScene; s++)
            scenes.push_back(s);
        for (int s = TitleScene; s <= TitleLastScene; s++)
            scenes.push_back(s);
    }
    for (int d = 0; d < DayGreetingScenes; d++)
        scenes.push_back(DayGreetingScene + d);
    for (int s : {NoteReminderScene, GuestLeftScene, LevelChangeScene, ContinueEpilogueScene,
                  FarewellEpilogueScene, GoingOutScene, GoingOutScene + 1, ComingInScene,
                  ComingInScene + 1, SleepScene, ExhaustedScene, LevelReachedScene + 2,
                  LevelReachedScene + 3, LevelReachedScene + 4, BadOutcomeScene, GoodOutcomeScene})
        scenes.push_back(s);
    return scenes;
}

// Scenes of the command view: those the body clicks choose and those its buttons and the
// level-up start, with what they chain to.
std::set<int> CommandViewScenes(const KindFacts& k) {
    std::set<int> ids;
    for (int level = 1; level <= HighestLevel; level++) {
        const std::set<int> body = BodyIds(k.kind, level);
        ids.insert(body.begin(), body.end());
    }
    std::set<int> scenes = ScenesFor(k, ids);
    scenes.insert({LevelChangeScene, GoingOutScene, GoingOutScene + 1, ComingInScene,
                   ComingInScene + 1, SleepScene});
    return WithChains(k, scenes);
}

// Scenes that never see a change of view while their pictures are up: the front screens,
// and a visit's scenes (the guest's pictures go when it leaves).
std::set<int> OneViewScenes(const KindFacts& k) {
    std::set<int> ids;
    for (int g = 1; g <= 3; g++) {
        const std::set<int> more = GuestIds(g);
        ids.insert(more.begin(), more.end());
    }
    std::set<int> scenes = ScenesFor(k, ids);
    for (int s = LaunchNoticeScene; s <= TitleLastScene; s++)
        scenes.insert(s);
    return WithChains(k, scenes);
}

} // namespace

void CheckKind(Findings& f, const KindFacts& k) {
    for (const auto& [number, scene] : k.scenes)
        for (const SceneFacts::Use& chain : scene.chains)
            if (!k.scenes.count(chain.value))
                Report(f, scene.path, chain.line,
                       "chained scene " + std::to_string(chain.value) + " does not exist (" +
                           ScenePath(k, chain.value) + ")");
    for (int scene : ProgramScenes(k.kind))
        if (!k.scenes.count(scene))
            Report(f, ScenePath(k, scene), 0,
                   "does not exist: the program starts scene " + std::to_string(scene));
    const std::set<int> oneView = OneViewScenes(k);
    // A picture that a command-view scene loads and that is only in the room view's folder
    // is reported as such, once.
    const std::set<int> commandView = k.tablesRead ? CommandViewScenes(k) : std::set<int>();
    for (const auto& [number, scene] : k.scenes)
        if (!oneView.count(number))
            for (const SceneFacts::Use& picture : scene.layerPictures)
                if (!commandView.count(number) ||
                    ContentExists("PAMU\\ch\\convert\\" + picture.name))
                    CheckPictureInBothViews(f, picture.name, scene.path, picture.line);
    if (!k.tablesRead)
        return;
    CheckEventRows(f, k);
    for (int scene : commandView) {
        const auto found = k.scenes.find(scene);
        if (found != k.scenes.end())
            for (const SceneFacts::Use& load : found->second.loads)
                CheckPictureInCommandView(f, load.name, found->second.path, load.line);
        if (found != k.scenes.end() && found->second.endLine != 0 && !HasParameterRow(k, scene))
            Report(f, found->second.path, found->second.endLine,
                   std::string("the scene can end in the command view, and ") + k.parameterFile +
                       " has no row for it (the game stops)");
    }
    // Each id is reported at the first level that lacks a row.
    std::map<int, std::vector<int>> levelsOfId;
    for (int level = 1; level <= HighestLevel; level++)
        for (int id : ProducibleIdSet(k.kind, level))
            levelsOfId[id].push_back(level);
    for (const auto& [id, levels] : levelsOfId)
        for (int level : levels)
            if (CheckCommandId(f, k, id, level))
                break;
}

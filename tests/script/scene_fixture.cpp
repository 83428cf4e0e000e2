/*
 * Sets up the game folder each scene test runs in and drives the whole game through the headless
 * kit, copying a SceneFrame out after every presented frame. Tests write their scripts and
 * creature first, then call Run, which clears the previous run's lists, points the observer hooks
 * at this fixture, runs to the frame limit and keeps the headless records. The accessors only read
 * frames and records afterwards.
 */
#include "script/scene_fixture.h"

#include "app/main_loop.h"
#include "frame/frame_state.h"
#include "frame/observer.h"
#include "script/interpreter_local.h"

namespace {

// The observer hooks are lambdas with no capture, so they reach the fixture of the current Run
// through this pointer.
SceneTest* running = nullptr;

// The name runs from after the last backslash to the last dot; with no backslash, npos + 1 wraps
// to 0 and the name starts at the front.
std::string Effect(const std::string& path) {
    // "PAMU\se\se_13.wav" -> "se_13"
    const size_t name = path.rfind('\\') + 1;
    return path.substr(name, path.rfind('.') - name);
}

} // namespace

// Every test starts from this folder: effects 0 to 29, the two tunes, the white picture, default
// rule tables and a male kind-0 creature in slot 0.
SceneTest::SceneTest() {
    WriteFile("save/.keep", {});
    WriteRuleTables();
    for (int i = 0; i < 30; i++)
        WriteFile("PAMU/se/se_" + std::to_string(i) + ".wav", MakeWav(100));
    WriteFile("PAMU/bgm/bgm_3.mp3", MakeMp3(2000));
    WriteFile("PAMU/bgm/bgm_4.mp3", MakeMp3(2000));
    WriteFile("PAMU/others/white_back.png", MakePng(4, 4, [](int, int) { return 0xFFFFFFFFu; }));
    Creature(0, 0);
}

// Clearing the hooks keeps later code from calling into this fixture once it is gone.
SceneTest::~SceneTest() {
    gameObserver.sceneLoaded = nullptr;
    gameObserver.sceneEnded = nullptr;
}

void SceneTest::Script(int scene, const std::string& text) {
    WriteTextFile("KEMU/event_pafu/ev_" + std::to_string(scene) + ".txt", text);
}

// The slot is 64 bytes, with the kind at byte 0 and the sex at byte 60; these two are what tests
// vary.
void SceneTest::Creature(int kind, int sex) {
    std::vector<unsigned char> slot(64, 0);
    slot[0] = static_cast<unsigned char>(kind);
    slot[28] = 1;  // level
    slot[32] = 50; // hp
    slot[60] = static_cast<unsigned char>(sex);
    WriteFile("save/save_0.dat", slot);
}

void SceneTest::Run(int scene, int frameCount, const SceneOptions& options) {
    frames.clear();
    loadedScripts.clear();
    endedScenes.clear();
    running = this;
    gameObserver.sceneLoaded = [](int) {
        running->loadedScripts.emplace_back(interpreter.scriptBuffer, interpreter.scriptLength);
    };
    gameObserver.sceneEnded = [](int ended) { running->endedScenes.push_back(ended); };

    HeadlessConfig config;
    config.seed = options.seed;
    config.input = options.input;
    config.frameLimit = frameCount;
    // Taking options by reference holds because RunGame returns before Run does; betweenFrames is
    // called after the copy, so its changes show from the next frame on.
    config.onPresent = [&](int frame, const uint32_t*) {
        const InterpreterState& s = interpreter;
        frames.push_back(SceneFrame{stage, sceneNumber, lastSceneNumber, s.scriptLength,
                                    s.scriptPosition, s.waitFrames, s.conditionFlag, s.loopTop,
                                    frameState.endRequested});
        if (options.betweenFrames)
            options.betweenFrames(frame);
    };
    UseHeadlessKit(config);
    const PlayStart start = {scene, options.slot, options.viewMode};
    RunGame(&start);
    UseWindowKit();
    records = HeadlessRecords();
}

// Each cell holds one byte, so a two-byte character fills two columns and comes back as its two
// bytes.
std::string SceneTest::GridRow(const TextCell grid[TextRows][TextColumns], int row) {
    std::string text;
    for (int c = 0; c < TextColumns && grid[row][c].ch != 0; c++)
        text += static_cast<char>(grid[row][c].ch);
    return text;
}

std::string SceneTest::BalloonAt(int frame, int row) const {
    return GridRow(StageAt(frame).balloonText, row);
}

std::string SceneTest::DescriptionAt(int frame, int row) const {
    return GridRow(StageAt(frame).descriptionText, row);
}

int SceneTest::FirstFrame(const std::function<bool(const SceneFrame&)>& test) const {
    for (size_t i = 0; i < frames.size(); i++)
        if (test(frames[i]))
            return static_cast<int>(i);
    return -1;
}

std::vector<std::string> SceneTest::Messages() const {
    std::vector<std::string> out;
    for (const HeadlessRecord& r : records)
        if (r.type == HeadlessRecordType::MessageBox)
            out.push_back(r.text + "|" + r.caption);
    return out;
}

// Records are read in order, and the first one from past the last recorded frame ends the list,
// which leaves out the stops issued at shutdown.
std::vector<std::string> SceneTest::SoundEvents() const {
    std::vector<std::string> out;
    for (const HeadlessRecord& r : records) {
        if (r.frame >= static_cast<int>(frames.size()))
            break;
        if (r.type == HeadlessRecordType::Sound)
            out.push_back("sound " + Effect(r.path) + " " + std::to_string(r.playType));
        else if (r.type == HeadlessRecordType::SoundStop)
            out.push_back("sound_stop " + Effect(r.path));
    }
    return out;
}

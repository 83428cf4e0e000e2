// Scene scripts run in the whole game on the headless twin: a fixture game folder with the
// scripts a test writes, started straight in play with a scene requested, and the state
// of every frame kept for the checks.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "script/stage.h"
#include "support/game_folder.h"

// What a test looks at after each frame.
struct SceneFrame {
    StageState stage;
    int sceneNumber;
    int lastSceneNumber;
    int scriptLength;
    int scriptPosition;
    int waitFrames;
    int conditionFlag;
    int loopTop;
    int endRequested;
};

struct SceneOptions {
    int slot = 0;     // -1: no slot (kind 0, male)
    int viewMode = 1; // 1 room view, 0 command view
    uint64_t seed = 1;
    std::vector<HeadlessInput> input;
    // Called after each frame, before the next one starts.
    std::function<void(int frame)> betweenFrames;
};

class SceneTest : public ::testing::Test {
  protected:
    SceneTest();
    ~SceneTest() override;

    // Writes scene n of the kind-0 creature.
    void Script(int scene, const std::string& text);
    // The creature of slot 0.
    void Creature(int kind, int sex);
    // Runs the game for frames frames with scene requested at the start.
    void Run(int scene, int frames, const SceneOptions& options = SceneOptions());

    // The rows of a grid, each up to its first zero byte, as in the state dump.
    static std::string GridRow(const TextCell grid[TextRows][TextColumns], int row);
    const StageState& StageAt(int frame) const { return frames.at(frame).stage; }
    std::string BalloonAt(int frame, int row = 0) const;
    std::string DescriptionAt(int frame, int row = 0) const;
    // The first frame in which test holds, or -1.
    int FirstFrame(const std::function<bool(const SceneFrame&)>& test) const;
    // The message boxes ("text|caption", in UTF-8) of the run, and the sound events
    // ("sound se_13 1", "sound_stop se_21") of its frames, before the shutdown stops them.
    std::vector<std::string> Messages() const;
    std::vector<std::string> SoundEvents() const;
    // The scripts loaded, in order, as they were after preprocessing.
    std::vector<std::string> loadedScripts;
    std::vector<int> endedScenes;

    std::vector<SceneFrame> frames;
    std::vector<HeadlessRecord> records;
    TempGameFolder folder;
};

// text written `times` times over.
inline std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; i++)
        out += text;
    return out;
}

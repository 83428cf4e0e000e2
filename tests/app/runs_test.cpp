// Runs of the game one after another on one start of the kit play as a fresh start does.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "kit/headless.h"
#include "save/settings.h"
#include "save/slots.h"
#include "support/game_folder.h"

namespace {

// A click at a place: a press there and a release a frame later.
void Click(std::vector<HeadlessInput>* input, int frame, int x, int y, int button = 1) {
    input->push_back(Move(frame, x, y));
    input->push_back(Press(frame, button));
    input->push_back(Release(frame + 1, button));
}

// What a run showed, sounded and wrote.
struct RunSeen {
    std::vector<std::string> events; // records and composited frames, in order
    std::string slot1;
    std::string settings;
    uint32_t endMs;
};

class GameRunsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteRuleTables();
        WriteFile("PAMU/others/wi110_30.bmp",
                  MakeBmp(110, 30, [](int, int) { return 0xFFFFFF00u; }));
        WriteFile("PAMU/others/title.png", MakePng(640, 480, [](int x, int y) {
                      return 0xFF000000u | static_cast<uint32_t>(x * 7 + y * 13);
                  }));
        WriteFile("PAMU/bgm/bgm_3.mp3", MakeMp3(2000));
        for (int effect : {2, 4, 6, 10})
            WriteFile("PAMU/se/se_" + std::to_string(effect) + ".wav", MakeWav(300));
        for (const char* kind : {"pafu", "popuru", "nuiru"}) {
            const std::string folder = std::string("KEMU/event_") + kind + "/ev_";
            for (int scene = 900; scene < 1000; scene++)
                WriteTextFile(folder + std::to_string(scene) + ".txt",
                              scene == 901 ? "@@question Agree?;Yes;No;@@ee" : "@@ee");
        }
    }

    // The folder as run B finds it: settings agreed, a creature of kind 1 in slot 1 and
    // nothing else; the slot and settings tables as a new process has them.
    static void FolderForRunB() {
        for (int slot = 0; slot < SlotCount; slot++)
            std::remove(("save/save_" + std::to_string(slot) + ".dat").c_str());
        WriteFile("system.dat", std::vector<unsigned char>(1334, 0));
        // Kind 1 at level 3 with 150 hp, a girl: sixteen 32-bit fields.
        const int fields[16] = {1, 0, 0, 0, 0, 0, 0, 3, 150, 0, 0, 0, 0, 0, 0, 1};
        std::vector<unsigned char> bytes(sizeof fields);
        for (size_t i = 0; i < bytes.size(); i++)
            bytes[i] =
                static_cast<unsigned char>(static_cast<uint32_t>(fields[i / 4]) >> (8 * (i % 4)));
        WriteFile("save/save_1.dat", bytes);
        for (CharacterRecord& record : slotRecords)
            record = CharacterRecord{};
        std::memset(boardNotes, 0, sizeof boardNotes);
        soundEffectsOff = musicOff = 0;
    }

    // A first run: the launch notice agreed, a new creature asked for, the options menu.
    static HeadlessConfig RunA() {
        HeadlessConfig config;
        Click(&config.input, 10, 330, 70);
        Click(&config.input, 30, 260, 275);
        Click(&config.input, 60, 450, 380);
        Click(&config.input, 80, 100, 40);
        Click(&config.input, 100, 340, 200);
        Click(&config.input, 120, 300, 300, 2);
        config.frameLimit = 150;
        config.seed = 7;
        config.start = {2026, 3, 1, 8, 0, 0};
        return config;
    }

    // The run compared: slot 1 loaded from the title, the sound effects switched off in the
    // options menu, the creature saved at the end.
    HeadlessConfig RunB() {
        HeadlessConfig config;
        Click(&config.input, 10, 450, 380);
        Click(&config.input, 30, 100, 120);
        Click(&config.input, 70, 300, 300, 2);
        Click(&config.input, 76, 300, 205);
        Click(&config.input, 84, 300, 385);
        config.frameLimit = 120;
        config.drawEvery = 4;
        config.start = {2026, 12, 25, 9, 0, 0};
        config.onRecord = [this](const HeadlessRecord& r) {
            seen.events.push_back(std::to_string(r.frame) + " record " +
                                  std::to_string(static_cast<int>(r.type)) + " " + r.path + " " +
                                  r.text + " " + std::to_string(r.playType) + " " +
                                  std::to_string(r.gain));
        };
        config.onPresent = [this](int frame, const uint32_t* pixels) {
            if (frame % 4 != 0)
                return;
            uint64_t hash = 1469598103934665603ull;
            for (int i = 0; i < 640 * 480; i++)
                hash = (hash ^ pixels[i]) * 1099511628211ull;
            seen.events.push_back(std::to_string(frame) + " frame " + std::to_string(hash));
        };
        return config;
    }

    void KeepFiles() {
        seen.slot1 = ReadFileText("save/save_1.dat");
        seen.settings = ReadFileText("system.dat");
        seen.endMs = HeadlessNowMs();
    }

    RunSeen seen;
    TempGameFolder folder;
};

} // namespace

TEST_F(GameRunsTest, ASecondRunOnAnOpenGamePlaysAsAFreshStart) {
    FolderForRunB();
    UseHeadlessKit(RunB());
    ASSERT_EQ(RunGame(), 0);
    KeepFiles();
    const RunSeen fresh = seen;
    int records = 0;
    for (const std::string& event : fresh.events)
        records += event.find(" record ") != std::string::npos;
    ASSERT_GE(records, 5) << "sounds and the room music played";
    ASSERT_EQ(fresh.slot1.size(), 64u) << "the creature was saved";
    ASSERT_NE(fresh.settings, std::string(1334, 0)) << "the switch was written";

    // Run A leaves the game in play with a question, sounds and music going and files
    // written; run B then starts from the folder and tables as the fresh start had them.
    for (int slot = 0; slot < SlotCount; slot++)
        std::remove(("save/save_" + std::to_string(slot) + ".dat").c_str());
    std::remove("system.dat");
    UseHeadlessKit(RunA());
    ASSERT_EQ(OpenGame(), 0);
    PlayGameRun();
    ASSERT_GT(HeadlessFrameCount(), 100) << "run A played";
    seen = RunSeen{};
    FolderForRunB();
    RestartHeadlessRun(RunB());
    PlayGameRun();
    KeepFiles();
    CloseGame();
    UseWindowKit();

    EXPECT_EQ(seen.events, fresh.events);
    EXPECT_EQ(seen.slot1, fresh.slot1);
    EXPECT_EQ(seen.settings, fresh.settings);
    EXPECT_EQ(seen.endMs, fresh.endMs);
}

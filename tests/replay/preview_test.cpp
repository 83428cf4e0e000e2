// The author's preview of a scene: what it shows, the creature it makes, the failures it
// reports, the branches it forces and several scenes in one run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "replay_session.h"
#include "support/game_folder.h"

namespace {

// Effects the program never plays itself, one for each branch of the scene below.
constexpr int BranchEffects[] = {1, 7, 18, 19, 23, 25};

// Each test gets a fresh TempGameFolder in `folder`, and SetUp fills in the game around the scenes
// the tests write. It writes the rule tables, a music file, and a short sound for every branch
// effect, so that playing a branch leaves a sound event in the trace.
class PreviewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The .keep file gives the game a save folder; the first test deletes that folder to cover
        // a run without one.
        WriteFile("game/save/.keep", {});
        WriteRuleTables("game/");
        WriteFile("game/PAMU/bgm/bgm_3.mp3", MakeMp3(5000));
        // Only these effect numbers get sound files, and Effects ignores every other number.
        for (int effect : BranchEffects)
            WriteFile("game/PAMU/se/se_" + std::to_string(effect) + ".wav", MakeWav(100));
    }
    // Writes the text of scene `scene` to KEMU/event_<kind>/ev_<scene>.txt, replacing any earlier
    // text. A run with another --kind needs the matching folder name, as the first test pairs
    // "nuiru" with --kind 2.
    void Scene(int scene, const std::string& text, const char* kind = "pafu") {
        WriteTextFile(
            "game/KEMU/event_" + std::string(kind) + "/ev_" + std::to_string(scene) + ".txt", text);
    }
    // The branch effects the run played, as "1 18 ...".
    static std::string Effects(const std::string& trace) {
        // Lists branch effects in trace order and keeps repeats, so two right answers give "1 19
        // 19"; a run that played none gives "".
        std::string played;
        // The trace is JSON, so the path's single backslash PAMU\se\se_18.wav is written there as
        // a doubled one, which this key matches.
        const std::string key = "se\\\\se_";
        for (size_t at = trace.find(key); at != std::string::npos; at = trace.find(key, at + 1)) {
            // std::stoi reads the digits after the key and stops at the '.', so "se_18.wav" gives
            // 18.
            const int effect = std::stoi(trace.substr(at + key.size()));
            for (int branch : BranchEffects)
                if (effect == branch)
                    played += (played.empty() ? "" : " ") + std::to_string(effect);
        }
        return played;
    }
    TempGameFolder folder;
};

} // namespace

// With only .keep in the save folder, the creature comes from --kind, --level and --sex, and the
// run reports slot 0 as current; sex female appears as 1 in the dump.
TEST_F(PreviewTest, WithoutASlotFileAPreviewMakesItsCreatureAndNeverFailsToSave) {
    Scene(5, "@@wa 5;@@ee", "nuiru");
    ASSERT_EQ(RunReplay("--dir game --scene 5 --kind 2 --level 4 --sex female --frames 20 "
                        "--state s.json --trace t.jsonl"),
              0)
        << ReadFileText("replay.err");
    const std::string state = ReadFileText("s.json");
    for (const char* expected : {"\"currentSlot\":0,",
                                 "{\"level\":4,\"hp\":2000,\"points\":0,\"blackMarks\":750,"
                                 "\"whiteMarks\":750,\"hiddenPoints\":0,\"alignment\":5000,"
                                 "\"kind\":2,\"outdoors\":0,\"sex\":1}",
                                 "\"layersShown\":1,\"controlsShown\":1,\"sidePanelShown\":0"})
        EXPECT_NE(state.find(expected), std::string::npos) << expected << "\n" << state;
    const std::string trace = ReadFileText("t.jsonl");
    // No "message" event means no message box was raised, the save at the end included.
    EXPECT_EQ(trace.find("\"message\""), std::string::npos) << trace;
    // The save of slot 0 is traced, yet the next check finds no save_0.dat in the player's folder.
    EXPECT_NE(trace.find("\"event\":\"save\",\"slot\":0"), std::string::npos) << trace;
    EXPECT_FALSE(std::filesystem::exists("game/save/save_0.dat")) << "saved in the scratch copy";

    // Without a save folder the scratch copy gets one; the default creature is of kind 0.
    std::filesystem::remove_all("game/save");
    // No --kind, --level or --sex this time, so the scene goes in the default pafu folder and the
    // creature starts at level 1 with hp 200.
    Scene(5, "@@wa 5;@@ee");
    ASSERT_EQ(RunReplay("--dir game --scene 5 --frames 20 --state s.json"), 0)
        << ReadFileText("replay.err");
    EXPECT_NE(ReadFileText("s.json").find("{\"level\":1,\"hp\":200,"), std::string::npos);
    // The run must not create a save folder in the player's game folder.
    EXPECT_FALSE(std::filesystem::exists("game/save"));
}

// Each case raises a failure and checks its exit code and the text on standard error. A message
// box gives 3, a --shot frame the run never reaches gives 4, and a plain run with no failure case
// gives 0.
TEST_F(PreviewTest, EveryMessageBoxIsPrintedWithItsPlaceAndFailsThePreview) {
    WriteFile("game/save/save_3.dat", std::vector<unsigned char>(64, 0xFF)); // empty: kind -1
    // The unopened @@loop_e sits on the third line (the comment line counts), which is why the
    // expected report says ev_7.txt:3.
    Scene(7, "@@wa 2;\n// a loop that was never opened\n@@loop_e 2;\n@@ee");
    Scene(8, "@@wa 2;@@ec 9;");
    struct Case {
        const char* options;
        int code;
        const char* error; // on standard error; "" for nothing
    };
    // The second case checks only the prefix of its report. The fourth case's --frames 1 comes
    // after the shared --frames 30, and its report of 1 frame shows that the later value wins.
    const Case cases[] = {
        {"--scene 7", 3,
         "KEMU\\event_pafu\\ev_7.txt:3: message box \"l_stack_error\" (error) in scene 7, "
         "frame 3"},
        {"--scene 8", 3, "KEMU\\event_pafu\\ev_9.txt:0: message box \"FILE OPEN ERROR1\""},
        {"--scene 7 --slot 3", 3,
         "message box \"LOAD ERROR\" (エラー) with no scene running, frame 0"},
        {"--scene 7 --frames 1 --shot 5:never.png", 4,
         "--shot 5: the run ended after 1 frames and never reached that frame"},
        // A plain run keeps its exit code: the launch notice's scene is missing here.
        {"--frames 5", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        EXPECT_EQ(RunReplay(std::string("--dir game --frames 30 ") + c.options), c.code);
        const std::string error = ReadFileText("replay.err");
        // A non-empty expected text must appear somewhere; an empty one requires standard error to
        // be entirely empty.
        if (c.error[0])
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        else
            EXPECT_EQ(error, "");
    }
}

TEST_F(PreviewTest, DrawsAnswersAndSexAreForcedSoThatEveryBranchPlays) {
    // The same 110x30 picture that ClickedAnswerSelectsItsBlock writes before its @@question
    // scene.
    WriteFile("game/PAMU/others/wi110_30.bmp",
              MakeBmp(110, 30, [](int, int) { return 0xFFFFFF00u; }));
    // @@rand 40 picks the true block (effect 1) or the false block (effect 7). Each of the two
    // questions plays 18 for left and 19 for right, and the sex blocks type FF or MM into the
    // description.
    Scene(3, "@@rand 40;@@true_s@@se_b 1;@@true_e@@false_s@@se_b 7;@@false_e"
             "@@question Stay?;Yes;No;@@ans_l_s@@se_b 18;@@ans_l_e@@ans_r_s@@se_b 19;@@ans_r_e"
             "@@question Again?;Yes;No;@@ans_l_s@@se_b 18;@@ans_l_e@@ans_r_s@@se_b 19;@@ans_r_e"
             "@@if_femaleFF@@if_maleMM@@wa 500;@@ee");
    struct Case {
        const char* options;
        const char* effects;
        const char* typed;
    };
    // --draws 39 and 0 take the true block and 40 takes the false one, so a draw below 40 selects
    // true. Answers apply in question order: left then right gives "18 19". A run without --sex
    // types MM, like --sex male.
    const Case cases[] = {
        {"--draws 39 --answer left --answer right --sex female", "1 18 19", "FF"},
        {"--draws 40 --answer right --answer left", "7 19 18", "MM"},
        {"--draws 0 --answer right --answer right --sex male", "1 19 19", "MM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // @@wa 500 keeps the scene running past frame 120, so each run ends by its frame limit
        // with exit code 0.
        ASSERT_EQ(RunReplay(std::string(
                                "--dir game --scene 3 --frames 120 --trace t.jsonl --state s.json "
                                "--shot 20:question.png ") +
                            c.options),
                  0)
            << ReadFileText("replay.err");
        const std::string trace = ReadFileText("t.jsonl");
        EXPECT_EQ(Effects(trace), c.effects) << trace;
        EXPECT_NE(
            ReadFileText("s.json").find(std::string("\"descriptionText\":[\"") + c.typed + "\""),
            std::string::npos);
        // Each answer comes once its box has been up for 30 frames.
        EXPECT_NE(trace.find("{\"frame\":30,\"event\":\"sound\",\"path\":\"PAMU\\\\se\\\\se_"),
                  std::string::npos)
            << trace;
        // The shot at frame 20 is taken while the first question is still waiting, before its
        // answer at frame 30.
        EXPECT_TRUE(std::filesystem::exists("question.png"));
    }
    // Each bad value must stop the run with code 2, including a draw list with a trailing comma
    // and --kind given together with --slot.
    for (const char* bad : {"--draws 100", "--draws 3,", "--answer up", "--sex x", "--kind 3",
                            "--level 0", "--kind 1 --slot 2"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(RunReplay(std::string("--dir game --scene 3 ") + bad), 2);
    }
    EXPECT_EQ(RunReplay("--dir game --draws 3"), 2) << "a preview's option without --scene";
    EXPECT_NE(ReadFileText("replay.err").find("need --scene"), std::string::npos);
}

TEST_F(PreviewTest, SeveralScenesPlayOneAfterTheOtherEachAfresh) {
    Scene(11, "@@wa 10;@@ee");
    Scene(12, "@@wa 30;@@ee");
    Scene(13, "@@wa 500;@@ee");
    Scene(14, "@@loop_e 1;@@ee");
    // "12:60" and "13:40" give those scenes their own frame limits, while 11 and 14 use --frames
    // 50. The whole run exits with 3 because scene 14 raised a message box.
    ASSERT_EQ(RunReplay("--dir game --scene 11,12:60,13:40,14 --frames 50 "
                        "--trace t.jsonl --shot 5:shot_{scene}.png"),
              3)
        << ReadFileText("replay.err");
    // "@@wa 10" ends scene 11 at frame 11 and "@@wa 30" ends scene 12 at frame 31. Scene 13's wait
    // of 500 outlasts its 40 frames, and scene 14's unopened loop ends the game at frame 1.
    EXPECT_EQ(ReadFileText("replay.out"), "scene 11: ended at frame 11\n"
                                          "scene 12: ended at frame 31\n"
                                          "scene 13: did not end within 40 frames\n"
                                          "scene 14: the game ended at frame 1 with the "
                                          "scene running, 1 message box\n");
    const std::string trace = ReadFileText("t.jsonl");
    // Every scene's trace restarts at frame 0, and a scene that ends early still runs on to its
    // own limit: 50 for scene 11, 60 for scene 12.
    for (const char* expected : {"{\"frame\":0,\"event\":\"preview\",\"scene\":11}",
                                 "{\"frame\":50,\"event\":\"exit\",\"code\":0}",
                                 "{\"frame\":0,\"event\":\"preview\",\"scene\":12}",
                                 "{\"frame\":60,\"event\":\"exit\",\"code\":0}",
                                 "{\"frame\":40,\"event\":\"exit\",\"code\":0}",
                                 "{\"frame\":1,\"event\":\"exit\",\"code\":3}"})
        EXPECT_NE(trace.find(expected), std::string::npos) << expected << "\n" << trace;
    // {scene} in the shot name becomes the scene number; the loop covers the three scenes that
    // reach frame 5.
    for (const char* shot : {"shot_11.png", "shot_12.png", "shot_13.png"})
        EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
}

TEST_F(PreviewTest, AnArchiveHidingTheLooseFolderIsWarnedOf) {
    Scene(5, "@@wa 5;@@ee");
    // Without the archive, standard error stays empty; this is the baseline for the warning below.
    ASSERT_EQ(RunReplay("--dir game --scene 5 --frames 3"), 0) << ReadFileText("replay.err");
    EXPECT_EQ(ReadFileText("replay.err"), "");
    WriteTextFile("game/kemu.pkx", "not an archive");
    // The exit code is not checked here; only the warning matters.
    RunReplay("--dir game --scene 5 --frames 3");
    EXPECT_NE(ReadFileText("replay.err")
                  .find("warning: KEMU.PKX lies beside the folder KEMU and the game reads the "
                        "archive"),
              std::string::npos)
        << ReadFileText("replay.err");
}

TEST_F(PreviewTest, EachReloadIsReportedOnStandardError) {
    Scene(5, "@@wa 50;@@ee");
    // The reload report appears at frames 2 and 9, the two key-down events, and nothing at the
    // key-up on frame 3.
    WriteTextFile("f5.txt", "2 key-down 63\n3 key-up 63\n9 key-down 63\n");
    ASSERT_EQ(RunReplay("--dir game --scene 5 --frames 12 --input f5.txt"), 0)
        << ReadFileText("replay.err");
    const std::string report =
        "reloaded the tables, the room, 3 layer pictures and the interface\n";
    // An exact match: apart from the two reloads, nothing else may reach standard error.
    EXPECT_EQ(ReadFileText("replay.err"),
              "funyamo-replay: frame 2: " + report + "funyamo-replay: frame 9: " + report);
}

// Scripts outside the format: each is reported once, with the file and line, and either
// ends the scene or has its command ignored; nothing reads or writes outside its buffer.
#include <gtest/gtest.h>

#include "script/scene_fixture.h"

namespace {

// Builds the expected message as the tag, a newline, the script of scene 5 with the line, then "|"
// and the caption.
std::string Report(const char* tag, int line) {
    return std::string(tag) + "\nKEMU\\event_pafu\\ev_5.txt line " + std::to_string(line) +
           "|エラー";
}

} // namespace

TEST_F(SceneTest, BadScriptsEndTheSceneWithAReport) {
    struct Case {
        const char* name;
        std::string script;
        std::string message;
        int ends; // the frame in which the scene ends
    };
    const Case cases[] = {
        {"no ee", "AB", Report("no_ee_error", 1), 1},
        {"text of odd length", "ABC", Report("no_ee_error", 1), 2},
        {"empty script", "// nothing\r\n", Report("no_ee_error", 2), 0},
        {"argument without ;", "@@wa 5", Report("arg_end_error", 1), 0},
        {"cut in a keyword's digits", "AB\r\n@@ch_px_0", Report("arg_end_error", 2), 1},
        {"skip without marker", "@@rand 0;@@true_sXX\r\n@@false_e", Report("skip_error", 1), 0},
        {"sex test without a command after it", "@@if_femaleAA", Report("skip_error", 1), 0},
        {"sixteenth nested loop", Repeat("@@loop_s\n", 16), Report("l_stack_over", 16), 0},
        {"script of 20,000 bytes", std::string(19996, 'A') + "@@ee", Report("script_size_error", 1),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script(5, c.script);
        Run(5, 4);
        // Each case gives exactly one report.
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(FirstFrame([](const SceneFrame& f) { return f.sceneNumber == 0; }), c.ends);
        // A bad script ends only the scene: lastSceneNumber stays 5 and no end of the program is
        // requested, unlike LoopEndWithoutLoopEndsTheProgram.
        EXPECT_EQ(frames[3].lastSceneNumber, 5);
        EXPECT_EQ(frames[3].endRequested, 0);
    }
}

TEST_F(SceneTest, LongestScriptLoads) {
    // 19,999 bytes after preprocessing, with comments and line breaks that do not count.
    Script(5, "@@ee/* a comment */\r\n" + std::string(19995, 'A'));
    Run(5, 2);
    // loadedScripts holds the text after preprocessing: "@@ee" and 19,995 'A' make 19,999 bytes.
    ASSERT_EQ(loadedScripts.size(), 1u);
    EXPECT_EQ(loadedScripts[0].size(), 19999u);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SceneTest, BadCommandsAreIgnoredWithOneReportPerScene) {
    struct Case {
        const char* name;
        std::string script;
        std::string message;
    };
    const std::string longName(100, 'n');
    const Case cases[] = {
        {"layer 22", "@@ch_px_22 5;", Report("layer_error", 1)},
        {"layer digit not a digit", "@@ch_tu_2x", Report("layer_error", 1)},
        {"fade of layer 99", "@@fade_out_ch_99", Report("layer_error", 1)},
        {"layer picture name of 100 bytes", "@@ch_load_02 " + longName + ";",
         Report("name_length_error", 1)},
        {"name longer than the work text", "@@bg_load " + std::string(1000, 'n') + ";",
         Report("name_length_error", 1)},
        {"path longer than its buffer", "@@bgm_ch " + std::string(995, 'n') + ";",
         Report("name_length_error", 1)},
        {"fade speed 0", "@@fade_speed 0;", Report("fade_speed_error", 1)},
        {"fade speed below 0", "@@fade_speed -3;", Report("fade_speed_error", 1)},
        {"guest 4", "@@ge_come 4;", Report("guest_error", 1)},
        {"two errors", "@@ch_px_30 1;\n@@ch_px_31 1;", Report("layer_error", 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The script goes on after the ignored command, and the stage keeps its values.
        Script(5, "@@mo_stop 3;" + c.script + "@@bg_px 7;@@pl");
        Run(5, 2);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        const StageState& s = StageAt(1);
        // A bgX of 7 shows that the script went on past the ignored command to the following
        // @@bg_px 7.
        EXPECT_EQ(s.bgX, 7);
        EXPECT_EQ(frames[1].sceneNumber, 5);
        // A fade speed of 10 and guest 0 show that the rejected fade speed and guest commands
        // changed nothing.
        EXPECT_EQ(s.fadeSpeed, 10);
        EXPECT_EQ(s.guestId, 0);
        for (int i = 0; i < StageLayerCount; i++) {
            const StageLayer& l = s.layers[i];
            // Layer 21 stands at 199 and every other layer at 330, so no rejected command moved a
            // layer.
            EXPECT_EQ(l.x, i == 21 ? 199 : 330) << "the room layout";
            EXPECT_EQ(l.flipped, 0);
            EXPECT_EQ(l.fadeDirection, 0);
            // Only the creature's own sprite set, put on 8 to 10 when its slot was loaded.
            if (i < 8 || i > 10) {
                EXPECT_EQ(l.imageName[0], 0);
            }
        }
    }
}

// Scene 6 reports its own layer error, so the one-report limit starts again with each scene.
TEST_F(SceneTest, ReportsStartAgainWithEachScene) {
    Script(5, "@@ch_px_30 1;@@ec 6;");
    Script(6, "@@ch_px_31 1;@@ee");
    Run(5, 3);
    const std::vector<std::string> both = {
        Report("layer_error", 1),
        "layer_error\nKEMU\\event_pafu\\ev_6.txt line 1|エラー",
    };
    EXPECT_EQ(Messages(), both);
}

TEST_F(SceneTest, LoopEndWithoutLoopEndsTheProgram) {
    Script(5, "@@loop_e 3;@@ee");
    Run(5, 5);
    // This report has the caption "error", and only frame 0 is recorded: endRequested is set
    // there, so the program ends before the next frame.
    EXPECT_EQ(Messages(), std::vector<std::string>{"l_stack_error|error"});
    EXPECT_EQ(frames.size(), 1u) << "the program ends at the start of the next frame";
    EXPECT_EQ(frames[0].endRequested, 1);
}

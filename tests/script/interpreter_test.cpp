// The interpreter core: script files and their preprocessing, the argument readers, pacing,
// typing text, chaining and ending scenes, the return to the room view.
#include <gtest/gtest.h>

#include "kit/base/sjis.h"
#include "script/scene_fixture.h"

namespace {

// Scripts and grid text are code page 932 bytes, so the Japanese literals are converted before
// they go into a script or a comparison.
std::string Sjis(const char* utf8) {
    return Utf8ToCp932(utf8);
}

} // namespace

TEST_F(SceneTest, PreprocessingDropsCommentsLineBreaksAndTabs) {
    struct Case {
        const char* file;
        const char* script;
    };
    const Case cases[] = {
        {"a//b\nc", "ac"},
        {"a/*x*/b", "ab"},
        {"a\tb\r\nc d", "abc d"},
        {"a/*x\r\ny*/b", "ab"},
        {"// only a comment\r\n@@ee", "@@ee"},
        {"\t\n@@ee", "@@ee"},
        // A slash after a closed comment is text again, and "/*/" does not close a comment.
        {"/*a*/b/c", "b/c"},
        {"x/*/y*/z", "xz"},
        {"a/*never closed", "a"},
        {"a*/b", "a*/b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Script(5, c.file);
        Run(5, 1);
        // Only scene 5 is loaded, and the sceneLoaded hook records its buffer as it is after
        // preprocessing.
        ASSERT_EQ(loadedScripts.size(), 1u);
        EXPECT_EQ(loadedScripts[0], c.script);
    }
}

// Integer arguments take every byte before ';' as a digit and a '-' anywhere as the sign: "1-2"
// gives -12, "12a" gives 12 * 10 + ('a' - '0') = 169, and 4294967297, which is 2^32 + 1, wraps to
// 1 in 32 bits.
TEST_F(SceneTest, ArgumentReaders) {
    struct Case {
        const char* argument;
        int value;
    };
    const Case ints[] = {{"-12;", -12}, {"1-2;", -12}, {";", 0},          {"007;", 7},
                         {"12a;", 169}, {"-;", 0},     {"4294967297;", 1}};
    for (const Case& c : ints) {
        SCOPED_TRACE(c.argument);
        Script(5, std::string("@@bg_px ") + c.argument + "@@bg_py 1;@@pl");
        Run(5, 1);
        EXPECT_EQ(StageAt(0).bgX, c.value);
        EXPECT_EQ(StageAt(0).bgY, 1) << "the argument ends at its ';'";
    }
    struct DecimalCase {
        const char* argument;
        double value;
    };
    // A decimal without "." reads as a whole number.
    const DecimalCase decimals[] = {{"-0.5;", -0.5}, {"1.0;", 1.0}, {"0.25;", 0.25},
                                    {"2;", 2.0},     {".5;", 0.5},  {"-1.25;", -1.25}};
    for (const DecimalCase& c : decimals) {
        SCOPED_TRACE(c.argument);
        Script(5, std::string("@@bg_ex ") + c.argument + "@@bg_py 1;@@pl");
        Run(5, 1);
        EXPECT_EQ(StageAt(0).bgScale, c.value);
        EXPECT_EQ(StageAt(0).bgY, 1);
    }
    // A name argument runs to its ';', so the space stays part of the file name, and the loaded
    // layer keeps that name.
    WriteFile("PAMU/ch/pafu/a b.png", MakePng(2, 2, [](int, int) { return 0xFF0000FFu; }));
    Script(5, "@@ch_load_03 pafu\\a b.png;@@pl");
    Run(5, 1);
    EXPECT_STREQ(StageAt(0).layers[3].imageName, "pafu\\a b.png");
    EXPECT_GT(StageAt(0).layers[3].image, 0);
}

// @@wa 5 in frame 0 resumes in frame 6, where @@ee ends the scene, whatever the letter case of the
// keywords.
TEST_F(SceneTest, KeywordsIgnoreCase) {
    for (const char* script : {"@@wa 5;@@ee", "@@WA 5;@@ee", "@@Wa 5;@@EE"}) {
        SCOPED_TRACE(script);
        Script(5, script);
        Run(5, 8);
        EXPECT_EQ(frames[0].waitFrames, 5);
        EXPECT_EQ(FirstFrame([](const SceneFrame& f) { return f.sceneNumber == 0; }), 6);
    }
}

TEST_F(SceneTest, WaitCountsDownWholeFrames) {
    struct Case {
        const char* frames;
        int resumes; // the frame in which the next command runs
    };
    // Every byte of a number counts as a digit: the space in "5 ;" adds ' ' - '0' (-16), so
    // it waits 5 * 10 - 16 = 34 frames.
    for (const Case& c :
         {Case{"0", 1}, Case{"1", 2}, Case{"3", 4}, Case{"-2", 1}, Case{"5 ", 35}}) {
        // A wait of n resumes in frame n + 1 and a negative wait acts as 0, so "5 " with its value
        // of 34 resumes in frame 35.
        SCOPED_TRACE(c.frames);
        Script(5, std::string("@@wa ") + c.frames + ";@@bg_px 7;@@pl");
        Run(5, 40);
        EXPECT_EQ(FirstFrame([](const SceneFrame& f) { return f.stage.bgX == 7; }), c.resumes);
    }
}

// "@@ba_ws" is 7 bytes, so the first @@pl sits at position 7 and the text after it at 11; the
// press in frame 5 and the release in frame 6 make the click, and that frame only moves past the
// wait.
TEST_F(SceneTest, ClickWaitHoldsUntilAClick) {
    Script(5, "@@ba_ws@@pl@@bg_px 7;AB@@pl");
    SceneOptions options;
    options.input = {Press(5, 1), Release(6, 1)}; // a click in frame 6
    Run(5, 10, options);
    for (int f = 0; f < 6; f++) {
        EXPECT_EQ(frames[f].scriptPosition, 7) << f;
        EXPECT_EQ(frames[f].stage.clickWaitShown, 1) << f;
    }
    EXPECT_EQ(frames[6].scriptPosition, 11);
    EXPECT_EQ(frames[6].stage.clickWaitShown, 0);
    EXPECT_NE(frames[6].stage.bgX, 7) << "the pass stops after the click wait";
    EXPECT_EQ(frames[7].stage.bgX, 7);
    EXPECT_EQ(BalloonAt(7), "AB");
    EXPECT_EQ(frames[9].stage.clickWaitShown, 1);
}

// Out-of-range values fall back: sizes 7 and -1 give font 1, the colour 300;0;-1 gives black,
// 0;255;9 is kept as given, and @@fdef returns GH in column 6 to font 1 and black.
TEST_F(SceneTest, TextStyleAndItsFallbacks) {
    Script(5, "@@ba_ws@@fsize 3;@@fcolor 1;2;3;AB@@fsize 7;@@fcolor 300;0;-1;CD"
              "@@fsize -1;@@fcolor 0;255;9;EF@@fdefGH@@pl");
    Run(5, 6);
    struct Cell {
        int column, font, red, green, blue;
    };
    const Cell cells[] = {{0, 3, 1, 2, 3}, {1, 3, 1, 2, 3},   {2, 1, 0, 0, 0},
                          {3, 1, 0, 0, 0}, {4, 1, 0, 255, 9}, {6, 1, 0, 0, 0}};
    const StageState& s = StageAt(5);
    EXPECT_EQ(BalloonAt(5), "ABCDEFGH");
    for (const Cell& c : cells) {
        const TextCell& t = s.balloonText[0][c.column];
        EXPECT_EQ(t.fontIndex, c.font) << c.column;
        EXPECT_EQ(t.red, c.red) << c.column;
        EXPECT_EQ(t.green, c.green) << c.column;
        EXPECT_EQ(t.blue, c.blue) << c.column;
    }
    EXPECT_EQ(s.textFontIndex, 1);
}

TEST_F(SceneTest, TextGoesTwoBytesAFrameToBalloonOrDescription) {
    // Each character is two bytes and one is typed per frame: row 0 of the balloon, row 1 after
    // @@ba_nl, then @@ba_we sends text to the description box, @@nl breaks its line, and @@ba_np
    // empties only the balloon.
    const std::string a = Sjis("あ"), i = Sjis("い");
    Script(5, "@@ba_ws" + a + i + "@@ba_nl" + a + "@@ba_we" + i + "@@nl" + a + "@@ba_np@@pl");
    Run(5, 8);
    EXPECT_EQ(BalloonAt(0), a);
    EXPECT_EQ(BalloonAt(1), a + i);
    EXPECT_EQ(BalloonAt(2, 1), a);
    EXPECT_EQ(DescriptionAt(3), i);
    EXPECT_EQ(DescriptionAt(4, 1), a);
    EXPECT_EQ(BalloonAt(5), "") << "ba_np clears the balloon";
    EXPECT_EQ(DescriptionAt(5, 1), a);
    // The description box types with effect 21 looping; the next command stops it.
    const std::vector<std::string> typing = {"sound se_21 3", "sound_stop se_21", "sound se_21 3",
                                             "sound_stop se_21"};
    EXPECT_EQ(SoundEvents(), typing);
}

// The test expects each grid to take 25 characters and 5 lines; the character or line past them
// shows that grid's overflow box and ends scene 5, and typed is the frame in which scene 0 first
// appears.
TEST_F(SceneTest, TextPastTheGridEndsTheSceneWithTheOverflowMessage) {
    const std::string a = Sjis("あ");
    struct Case {
        const char* name;
        std::string script;
        int typed; // frames of text before the overflow
        std::string message;
    };
    const std::string balloon = "バールンバッファオーバー|ERROR";
    const std::string description = "説明文バッファオーバー|ERROR";
    const Case cases[] = {
        {"26th balloon character", "@@ba_ws" + Repeat(a, 26) + "@@ee", 25, balloon},
        {"sixth balloon line", "@@ba_ws" + Repeat(a + "@@ba_nl", 5) + a + "@@ee", 5, balloon},
        {"26th description character", Repeat(a, 26) + "@@ee", 25, description},
        {"sixth description line", Repeat(a + "@@nl", 5) + a + "@@ee", 5, description},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script(5, c.script);
        Run(5, 40);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(FirstFrame([](const SceneFrame& f) { return f.sceneNumber == 0; }), c.typed);
        EXPECT_EQ(endedScenes, std::vector<int>{5});
        // Only the description types with a sound, so only its cases check that the looping effect
        // was stopped last.
        if (c.message == description) {
            const std::vector<std::string> sounds = SoundEvents();
            ASSERT_FALSE(sounds.empty());
            EXPECT_EQ(sounds.back(), "sound_stop se_21") << "no typing sound after the end";
        }
    }
}

// The run starts in the command view (view mode 0) and the rule table row for scene 5 is applied
// at its end; after @@ee the text, font, colour, background position and fade speed are back to
// their defaults.
TEST_F(SceneTest, EndOfSceneResetsTheStyleAndClearsTheText) {
    Script(5, "@@ba_wsAB@@fsize 3;@@fcolor 9;9;9;@@bg_px 7;@@fade_speed 5;@@mo_stop 0;@@ee");
    WriteRuleTables("", "5,0,0,0,0,0,0,\n");
    Run(5, 3, SceneOptions{0, 0, 1, {}, nullptr});
    EXPECT_EQ(BalloonAt(0), "AB");
    const StageState& s = StageAt(1);
    EXPECT_EQ(frames[1].sceneNumber, 0);
    EXPECT_EQ(frames[1].lastSceneNumber, 0) << "the scene's parameter row was applied";
    EXPECT_EQ(BalloonAt(1), "");
    EXPECT_EQ(s.textFontIndex, 1);
    EXPECT_EQ(s.textRed + s.textGreen + s.textBlue, 0);
    EXPECT_EQ(s.bgX, 320);
    EXPECT_EQ(s.fadeSpeed, 10);
    EXPECT_EQ(s.motionStopLevel, 1) << "the command view stops the idle motion";
    EXPECT_EQ(endedScenes, std::vector<int>{5});
}

// Scene 5 chains to 12 and 12 to 13 without ending a scene: the frame that first reports scene 12
// has no script loaded yet and still shows AB, layer 3 keeps x from scene 5 and takes y from scene
// 12, and @@ba_ws from scene 5 still sends scene 13's text to the balloon.
TEST_F(SceneTest, ChainCarriesTheStageAndClearsTextOnlyBeforeACommand) {
    Script(5, "@@mo_stop 3;@@ch_px_03 120;@@ba_wsAB@@ec 12;");
    Script(12, "@@ch_py_03 50;@@ec 13;");
    Script(13, "CD@@pl");
    Run(5, 6);
    EXPECT_EQ(frames[1].sceneNumber, 12);
    EXPECT_EQ(frames[1].lastSceneNumber, 12);
    EXPECT_EQ(frames[1].scriptLength, 0);
    EXPECT_EQ(BalloonAt(1), "AB");
    const StageLayer& layer = StageAt(2).layers[3];
    EXPECT_EQ(layer.x, 120);
    EXPECT_EQ(layer.y, 50);
    EXPECT_EQ(BalloonAt(2), "") << "scene 12 begins with a command";
    EXPECT_EQ(BalloonAt(3), "CD") << "scene 13 begins with text";
    EXPECT_EQ(StageAt(3).textToBalloon, 1);
    EXPECT_EQ(loadedScripts.size(), 3u);
    EXPECT_TRUE(endedScenes.empty());
}

TEST_F(SceneTest, CommandViewReturnsToTheRoomViewAfterTenSeconds) {
    WriteFile("PAMU/ch/pafu/a.png", MakePng(2, 2, [](int, int) { return 0xFF00FF00u; }));
    Script(5, "@@ch_load_10 pafu\\a.png;@@ch_px_10 3;@@ee");
    WriteRuleTables("", "5,0,0,0,0,0,0,\n");
    Run(5, 640, SceneOptions{0, 0, 1, {}, nullptr});
    ASSERT_EQ(frames[0].sceneNumber, 0);
    EXPECT_EQ(StageAt(0).layers[10].image, -1) << "no picture in the command view's folder";
    // The scene ran in frame 0; frames are 16 ms apart, so 10,001 ms have passed in 626.
    EXPECT_EQ(FirstFrame([](const SceneFrame& f) { return f.stage.viewMode == 1; }), 626);
    const StageState& s = StageAt(626);
    EXPECT_GT(s.layers[10].image, 0) << "reloaded from PAMU\\ch\\";
    EXPECT_EQ(s.layers[10].centerX, 150) << "the room layout";
    EXPECT_EQ(s.bgScale, 1.0);
    EXPECT_EQ(s.motionStopLevel, 0);
    EXPECT_EQ(s.sidePanelShown, 0);
}

// Scene 77 has no file: the error box appears, play goes back to scene 0, and the requested number
// stays as the last scene.
TEST_F(SceneTest, MissingSceneFileIsReported) {
    Run(77, 3);
    EXPECT_EQ(Messages(), std::vector<std::string>{"FILE OPEN ERROR1|エラー"});
    EXPECT_EQ(frames[0].sceneNumber, 0);
    EXPECT_EQ(frames[0].lastSceneNumber, 77);
}

// Control flow: the random draw and its blocks, the sex tests, loops, the question and its
// answer blocks.
#include <gtest/gtest.h>

#include "kit/base/sjis.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "script/scene_fixture.h"

namespace {

// The first draws of RandomUpTo(99) on the twin with this seed.
std::vector<int> Draws(uint64_t seed, int count) {
    // Runs the headless platform alone with the given seed and takes its draws in order, so the
    // list matches what @@rand sees when the scene run gets the same seed and nothing draws before
    // it; the window kit is put back afterwards, as Run does.
    HeadlessConfig config;
    config.seed = seed;
    UseHeadlessKit(config);
    InitPlatform();
    std::vector<int> draws;
    for (int i = 0; i < count; i++)
        draws.push_back(RandomUpTo(99));
    ShutdownPlatform();
    UseWindowKit();
    return draws;
}

} // namespace

// Each "@@rand 30;@@wa 0;" pair fills exactly one frame, because a wait of 0 resumes in the next
// frame, so frames[i].conditionFlag is the flag left by draw i: a draw of 12 must give 1 and a
// draw of 30 must give 0.
TEST_F(SceneTest, RandomDrawSetsTheFlagWhenTheDrawIsBelowItsArgument) {
    constexpr int Draw = 12;
    // The creature stands still, so that its idle motion draws no numbers.
    std::string script = "@@mo_stop 1;";
    for (int i = 0; i < Draw; i++)
        script += "@@rand 30;@@wa 0;";
    script += "@@pl";
    for (uint64_t seed : {3u, 8u}) {
        const std::vector<int> draws = Draws(seed, Draw);
        Script(5, script);
        SceneOptions options;
        options.seed = seed;
        Run(5, Draw, options);
        for (int i = 0; i < Draw; i++)
            EXPECT_EQ(frames[i].conditionFlag, draws[i] < 30 ? 1 : 0)
                << "seed " << seed << " draw " << draws[i];
    }
    // The bounds need no known draws: the test expects no draw below 0 and every draw below 100.
    for (int n : {0, 100}) {
        std::string fixed;
        for (int i = 0; i < 30; i++)
            fixed += "@@rand " + std::to_string(n) + ";@@wa 0;";
        Script(5, fixed + "@@pl");
        Run(5, 30);
        for (int i = 0; i < 30; i++)
            EXPECT_EQ(frames[i].conditionFlag, n == 100 ? 1 : 0) << n;
    }
}

// The flag decides the blocks: after @@rand 0 it is 0, so the true block is skipped and the false
// block plays, and @@rand 100 does the reverse; text after an end marker plays either way, and the
// markers match whatever their letter case.
TEST_F(SceneTest, TrueAndFalseBlocksFollowTheDraw) {
    struct Case {
        const char* script;
        const char* typed;
    };
    const Case cases[] = {
        {"@@rand 0;@@true_sXX@@true_eYY", "YY"},
        {"@@rand 100;@@true_sXX@@true_eYY", "XXYY"},
        {"@@rand 0;@@false_sXX@@false_eYY", "XXYY"},
        {"@@rand 100;@@false_sXX@@false_eYY", "YY"},
        {"@@rand 0;@@TRUE_SXX@@True_EYY", "YY"},
        {"@@rand 100;@@true_sAA@@true_e@@false_sBB@@false_eCC", "AACC"},
        {"@@rand 0;@@true_sAA@@true_e@@false_sBB@@false_eCC", "BBCC"},
        // Blocks of one kind do not nest: a skip ends at the first marker of its kind.
        {"@@rand 0;@@true_s@@true_sXX@@true_eYY@@true_eZZ", "YYZZ"},
    };
    // In the nesting case the skip from the first @@true_s stops at the first @@true_e, so XX is
    // dropped, YY plays, the second @@true_e does nothing and ZZ plays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Script(5, std::string("@@ba_ws") + c.script + "@@pl");
        // Text is typed two bytes a frame, so eight frames are enough for the longest result to
        // sit in the last frame's balloon, and no error box may appear.
        Run(5, 8);
        EXPECT_EQ(BalloonAt(7), c.typed);
        EXPECT_TRUE(Messages().empty());
    }
}

// Each sex test governs only the text up to the next command, so the CC after @@ba_nl is typed for
// either sex, and slot -1 gives BB like sex 0.
TEST_F(SceneTest, SexTestsCoverTheTextUpToTheNextCommand) {
    struct Case {
        int slot;
        int sex;
        const char* typed;
    };
    for (const Case& c : {Case{0, 0, "BBCC"}, Case{0, 1, "AACC"}, Case{-1, 0, "BBCC"}}) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " sex " << c.sex);
        Creature(0, c.sex);
        Script(5, "@@ba_ws@@if_femaleAA@@if_maleBB@@ba_nlCC@@pl");
        SceneOptions options;
        options.slot = c.slot;
        Run(5, 6, options);
        EXPECT_EQ(BalloonAt(5) + BalloonAt(5, 1), c.typed);
    }
}

TEST_F(SceneTest, SkipsStepOverDoubleByteCharactersEndingInAt) {
    // The full-width space is 0x81 0x40: its second byte and the "@@" after it must not read
    // as a command, or the next command's name is typed out.
    const std::string girl = Utf8ToCp932("女の子\u3000"), boy = Utf8ToCp932("男の子\u3000");
    // The full-width space must really end in the '@' byte, or the cases below would not put that
    // byte right before a marker.
    ASSERT_EQ(girl.back(), '@');
    struct Case {
        int sex;
        std::string script;
        std::string row0;
    };
    // Each case puts the trail byte '@' directly before @@if_male or a block's end marker; only
    // the text kept for the given sex or draw may reach row 0.
    const Case cases[] = {
        {0, "@@if_female" + girl + "@@if_male" + boy, boy},
        {1, "@@if_female" + girl + "@@if_male" + boy, girl},
        {0, "@@rand 0;@@true_s" + girl + "@@true_e@@false_s" + boy + "@@false_e", boy},
        {1, "@@rand 100;@@false_s" + boy + "@@false_e@@true_s" + girl + "@@true_e", girl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sex " << c.sex << " " << Cp932ToUtf8(c.script.c_str()));
        Creature(0, c.sex);
        Script(5, "@@ba_ws" + c.script + "@@ba_nlCC@@pl");
        Run(5, 8);
        EXPECT_EQ(BalloonAt(7), c.row0);
        EXPECT_EQ(BalloonAt(7, 1), "CC") << "the line break after the skipped text runs";
    }
}

// Counts of 1 and below all run the body once; nested loops multiply, 3 times 2 giving six AB, and
// loops in sequence keep their own counts, giving AA then BB twice, all twice, then CC twice.
TEST_F(SceneTest, LoopsRepeatTheirBody) {
    struct Case {
        const char* script;
        const char* typed;
    };
    const Case cases[] = {
        {"@@loop_sAB@@loop_e 3;", "ABABAB"},
        {"@@loop_sAB@@loop_e 1;", "AB"},
        {"@@loop_sAB@@loop_e 0;", "AB"},
        {"@@loop_sAB@@loop_e -4;", "AB"},
        {"@@loop_s@@loop_sAB@@loop_e 3;@@loop_e 2;", "ABABABABABAB"},
        {"@@loop_sAA@@loop_sBB@@loop_e 2;@@loop_e 2;@@loop_sCC@@loop_e 2;", "AABBBBAABBBBCCCC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The command after the count runs normally.
        Script(5, std::string("@@ba_ws") + c.script + "@@bg_px 7;@@pl");
        Run(5, 30);
        EXPECT_EQ(BalloonAt(29), c.typed);
        EXPECT_EQ(StageAt(29).bgX, 7);
        EXPECT_EQ(frames[29].loopTop, -1);
    }
}

TEST_F(SceneTest, LoopsOverCommandsAloneGoOnInTheNextFrame) {
    // Frames 0 to 2 give 600 cycles, one short of @@loop_s plus 300 rounds, so the last @@loop_e
    // closes the loop in frame 3 and the @@pl after it shows the click wait there.
    Script(5, "@@loop_s@@ch_vx_00 1;@@loop_e 300;@@pl");
    Run(5, 4);
    // 200 command cycles a frame: 100 rounds of two commands, then the next frame.
    EXPECT_EQ(frames[0].loopTop, 0);
    EXPECT_EQ(frames[2].loopTop, 0);
    EXPECT_EQ(frames[3].loopTop, -1);
    EXPECT_EQ(frames[3].stage.clickWaitShown, 1);
}

// Scene 5 asks and then chains to scene 6 with @@ec 6; both read the answer given by hand, so
// answer 1 plays the left blocks (LL, L2) and answer 2 the right ones (RR, R2).
TEST_F(SceneTest, QuestionWaitsForTheAnswerAndAnswerBlocksFollowIt) {
    struct Case {
        int answer;
        const char* typed;
        const char* chained;
    };
    for (const Case& c : {Case{1, "LL", "L2"}, Case{2, "RR", "R2"}}) {
        SCOPED_TRACE(c.answer);
        Script(5, "@@question Go out?;Yes;No;@@ba_ws@@ans_l_sLL@@ans_l_e@@ans_r_sRR@@ans_r_e"
                  "@@ec 6;");
        // A chained scene still follows the last answer.
        Script(6, "@@ba_ws@@ans_l_sL2@@ans_l_e@@ans_r_sR2@@ans_r_e@@pl");
        SceneOptions options;
        // The question box is not part of these tests: the answer is given by hand.
        options.betweenFrames = [&](int frame) {
            if (frame == 3) {
                stage.answer = c.answer;
                stage.questionPending = 0;
            }
        };
        Run(5, 12, options);
        const StageState& asked = StageAt(0);
        EXPECT_STREQ(asked.questionText, "Go out?");
        EXPECT_STREQ(asked.answerLeftText, "Yes");
        EXPECT_STREQ(asked.answerRightText, "No");
        EXPECT_EQ(asked.questionState, 3);
        EXPECT_EQ(asked.questionPending, 1);
        EXPECT_EQ(frames[3].scriptPosition, frames[0].scriptPosition)
            << "the interpreter waits while the question is pending";
        EXPECT_EQ(StageAt(4).questionState, 0);
        EXPECT_EQ(SoundEvents(), std::vector<std::string>{"sound se_2 1"});
        // The first frame that reports scene 6 still shows scene 5's answer text; by frame 11
        // scene 6 has typed its own block.
        const int chain = FirstFrame([](const SceneFrame& f) { return f.sceneNumber == 6; });
        ASSERT_GT(chain, 4);
        EXPECT_EQ(BalloonAt(chain), c.typed);
        EXPECT_EQ(BalloonAt(11), c.chained);
    }
}

// Each case makes one text too long, 31 bytes for the question or 15 for an answer; the error
// names the scene file and line, no question is left pending, and the text after the three fields
// still types.
TEST_F(SceneTest, QuestionTextsLongerThanTheirFieldsAreReportedAndNotAsked) {
    for (const char* question :
         {"@@question 0123456789012345678901234567890;Yes;No;",
          "@@question Go out?;012345678901234;No;", "@@question Go out?;Yes;012345678901234;"}) {
        SCOPED_TRACE(question);
        Script(5, std::string(question) + "@@ba_wsAB@@pl");
        Run(5, 3);
        EXPECT_EQ(Messages(),
                  std::vector<std::string>{"name_length_error\nKEMU\\event_pafu\\ev_5.txt "
                                           "line 1|エラー"});
        EXPECT_EQ(StageAt(0).questionPending, 0);
        EXPECT_EQ(BalloonAt(2), "AB") << "the script goes on after the three texts";
    }
}

// The first question is answered left in frame 1 and plays LL; the refused second question resets
// the answer to 0, so both of its blocks are skipped and only CC follows.
TEST_F(SceneTest, QuestionNotAskedLeavesNoAnswerFromTheOneBefore) {
    const char* blocks = "@@ans_l_sLL@@ans_l_e@@ans_r_sRR@@ans_r_e";
    Script(5, std::string("@@question Go out?;Yes;No;@@ba_ws") + blocks +
                  "@@question Go out?;Yes;012345678901234;" + blocks + "CC@@pl");
    SceneOptions options;
    options.betweenFrames = [](int frame) {
        if (frame == 1) {
            stage.answer = 1;
            stage.questionPending = 0;
        }
    };
    Run(5, 8, options);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(StageAt(7).answer, 0);
    EXPECT_EQ(BalloonAt(7), "LLCC") << "neither block after the refused question plays";
}

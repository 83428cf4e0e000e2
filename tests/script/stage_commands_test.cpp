// The stage commands: layers, background, balloon, toggles, screen fades, sound, music and
// the guest's figure.
#include <gtest/gtest.h>

#include "chara/idle_motion.h"
#include "save/slots.h"
#include "script/commands_local.h"
#include "script/motion.h"
#include "script/scene_fixture.h"

namespace {

// Any small picture that loads will do; the tests only check that a load gives an image above 0.
std::vector<unsigned char> Picture() {
    return MakePng(2, 2, [](int, int) { return 0xFF336699u; });
}

} // namespace

TEST_F(SceneTest, LayerCommandsSetOneLayerOrAll) {
    // The creature's own idle motion is stopped throughout, so that only scripts move it.
    Script(5, "@@mo_stop 3;@@ch_px_03 120;@@ch_py_03 -5;@@ch_vx_04 2;@@ch_vy_04 -1;@@ch_ex_06 1.5;"
              "@@ch_an_10 90.0;@@ch_tu_05@@ch_tu_05@@ch_tu_07@@bg_an 90.0;@@bg_ex 2.5;"
              "@@bg_px 10;@@bg_py 20;@@bg_vx 3;@@bg_vy 4;@@bg_tu@@pl");
    Run(5, 1);
    // The room layout puts layers 2 and 4 at x 330 and layer 4 at y 220, so velocities 2 and -1
    // give 332 and 219; the background moves the same way, 10 + 3 and 20 + 4.
    const StageState& s = StageAt(0);
    EXPECT_EQ(s.layers[3].x, 120);
    EXPECT_EQ(s.layers[3].y, -5);
    EXPECT_EQ(s.layers[2].x, 330) << "other layers keep the room layout";
    // Velocities move the layers once in the frame they were set.
    EXPECT_EQ(s.layers[4].velocityX, 2);
    EXPECT_EQ(s.layers[4].x, 332);
    EXPECT_EQ(s.layers[4].y, 219);
    EXPECT_EQ(s.layers[6].scale, 1.5);
    // 90 degrees in radians, kept as a float and widened: the float nearest pi / 2.
    EXPECT_EQ(s.layers[10].angle, 1.5707963705062866);
    // Two @@ch_tu_05 flip layer 5 back, while the single @@ch_tu_07 leaves layer 7 flipped.
    EXPECT_EQ(s.layers[5].flipped, 0);
    EXPECT_EQ(s.layers[7].flipped, 1);
    EXPECT_EQ(s.bgAngle, 90.0) << "background angles are taken as radians";
    EXPECT_EQ(s.bgScale, 2.5);
    EXPECT_EQ(s.bgX, 13);
    EXPECT_EQ(s.bgY, 24);
    EXPECT_EQ(s.bgFlipped, 1);

    Script(5,
           "@@mo_stop 3;@@ch_pxa 120;@@ch_pya 7;@@ch_vxa 1;@@ch_vya 2;@@ch_exa 0.5;@@ch_ana 180.0;"
           "@@ch_tua@@pl");
    Run(5, 1);
    // The all-layer commands set every layer, and the velocities 1 and 2 then move each one once:
    // 120 + 1 and 7 + 2.
    for (const StageLayer& l : StageAt(0).layers) {
        EXPECT_EQ(l.x, 121);
        EXPECT_EQ(l.y, 9);
        EXPECT_EQ(l.scale, 0.5);
        EXPECT_EQ(l.angle, 180.0 * 0.017453293005625408);
        EXPECT_EQ(l.flipped, 1);
    }
}

// @@ch_def restores the defaults of the current view: layer 0 goes to 330 in the room view and 400
// in the command view.
TEST_F(SceneTest, LayerDefaultsFollowTheView) {
    Script(5, "@@mo_stop 3;@@ch_pxa 1;@@ch_def@@pl");
    for (int view : {1, 0}) {
        Run(5, 1, SceneOptions{0, view, 1, {}, nullptr});
        EXPECT_EQ(StageAt(0).layers[0].x, view == 1 ? 330 : 400) << view;
    }
}

TEST_F(SceneTest, LayerPicturesComeFromTheViewsFolder) {
    WriteFile("PAMU/ch/pafu/room.png", Picture());
    WriteFile("PAMU/ch/convert/pafu/big.png", Picture());
    struct Case {
        int view;
        const char* name;
        bool loads;
    };
    // The room view looks in PAMU/ch/ and the command view in PAMU/ch/convert/; when the file is
    // not in its view's folder the name is still stored but no image loads.
    for (const Case& c : {Case{1, "pafu\\room.png", true}, Case{1, "pafu\\big.png", false},
                          Case{0, "pafu\\big.png", true}, Case{0, "pafu\\room.png", false}}) {
        SCOPED_TRACE(testing::Message() << c.view << " " << c.name);
        Script(5, std::string("@@ch_load_21 ") + c.name + ";@@pl");
        Run(5, 1, SceneOptions{0, c.view, 1, {}, nullptr});
        const StageLayer& l = StageAt(0).layers[21];
        EXPECT_STREQ(l.imageName, c.name);
        EXPECT_EQ(l.image > 0, c.loads);
    }
}

TEST_F(SceneTest, BackgroundAndBalloonPicturesAreReplaced) {
    WriteFile("PAMU/bg/room.png", Picture());
    WriteFile("PAMU/ba/round.png", Picture());
    // @@wa 1 puts the rest in frame 2, where the missing none.png leaves the background empty and
    // @@bg_def brings bgX from 5 back to 320.
    Script(5, "@@bg_load room.png;@@ba_load round.png;@@wa 1;@@bg_load none.png;@@bg_px 5;"
              "@@bg_def@@pl");
    Run(5, 3);
    EXPECT_GT(StageAt(0).bgImage, 0);
    EXPECT_GT(StageAt(0).balloonImage, 0);
    EXPECT_EQ(StageAt(2).bgImage, -1) << "a missing picture shows nothing";
    EXPECT_EQ(StageAt(2).bgX, 320);
}

TEST_F(SceneTest, TogglesAndBalloonFlags) {
    // Each flag command toggles its setting; the balloon flags go to 1 when shown and -1 when
    // hidden.
    Script(5, "@@bg_flag@@ch_flag@@co_flag@@de_flag@@ba_flag@@wa 0;@@ch_flag@@ba_flag"
              "@@g_ba_flXY@@wa 0;@@g_ba_flag@@pl");
    Run(5, 3);
    const StageState& first = StageAt(0);
    EXPECT_EQ(first.backgroundShown, 0);
    EXPECT_EQ(first.layersShown, 1);
    EXPECT_EQ(first.controlsShown, 1);
    EXPECT_EQ(first.sidePanelShown, 1);
    EXPECT_EQ(first.hostBalloonShown, 1);
    const StageState& second = StageAt(1);
    EXPECT_EQ(second.layersShown, 0);
    EXPECT_EQ(second.hostBalloonShown, -1);
    EXPECT_EQ(second.guestBalloonShown, 1) << "g_ba_fl is enough, nine bytes are taken";
    EXPECT_EQ(StageAt(2).guestBalloonShown, -1);
    // Showing a balloon restarts effect 13; hiding it is silent.
    const std::vector<std::string> shown = {"sound se_13 1", "sound_stop se_13", "sound se_13 1"};
    EXPECT_EQ(SoundEvents(), shown);
}

TEST_F(SceneTest, SoundEffectsAndMusic) {
    struct Case {
        const char* script;
        std::vector<std::string> sounds;
    };
    // Effects outside 0 to 29, such as 35 or -1, play effect 0; a second play of the same effect
    // stops the first, @@se_l plays with type 3, and @@se_s of an effect already stopped records
    // nothing.
    const Case cases[] = {
        {"@@se_b 35;", {"sound se_0 1"}},
        {"@@se_b -1;", {"sound se_0 1"}},
        // A space before the ";" is a digit too: 3 * 10 + (' ' - '0') is effect 14.
        {"@@se_b 3 ;", {"sound se_14 1"}},
        {"@@se_b 29;@@se_b 29;", {"sound se_29 1", "sound_stop se_29", "sound se_29 1"}},
        {"@@se_l 7;@@se_s 7;@@se_s 7;", {"sound se_7 3", "sound_stop se_7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Script(5, std::string(c.script) + "@@pl");
        Run(5, 1);
        EXPECT_EQ(SoundEvents(), c.sounds);
    }
    Script(5, "@@bgm_ch bgm_4.mp3;@@pl");
    Run(5, 2);
    // Music records are taken over the whole run, so the stop at shutdown is included.
    std::vector<std::string> music;
    for (const HeadlessRecord& r : records)
        if (r.type == HeadlessRecordType::Music || r.type == HeadlessRecordType::MusicStop)
            music.push_back(r.type == HeadlessRecordType::Music ? r.path : "stop");
    const std::vector<std::string> expected = {"PAMU\\bgm\\bgm_3.mp3", "stop",
                                               "PAMU\\bgm\\bgm_4.mp3", "stop"};
    EXPECT_EQ(music, expected) << "the room tune, the scene's tune, the stop at shutdown";
}

// A fade holds the script for its frames and it goes on in the frame after; @@wa 2 in frame F
// resumes in F + 3 and @@black_in takes F frames more, so the @@pl click wait first shows in frame
// 2F + 3.
TEST_F(SceneTest, ScreenFadesStepBy255OverTheFadeSpeed) {
    struct Case {
        const char* speed;
        int frames; // frames in which black_out runs; the script goes on in the next
    };
    for (const Case& c :
         {Case{"", 12}, Case{"@@fade_speed 1;", 2}, Case{"@@fade_speed 300;", 256}}) {
        SCOPED_TRACE(c.speed);
        Script(5, std::string(c.speed) + "@@black_out@@bg_px 7;@@wa 2;@@black_in@@pl");
        Run(5, 2 * c.frames + 8);
        EXPECT_EQ(FirstFrame([](const SceneFrame& f) { return f.stage.bgX == 7; }), c.frames);
        EXPECT_EQ(StageAt(0).blackFadeOn, 1);
        EXPECT_EQ(StageAt(c.frames - 2).brightness, 0) << "dark in the frame before the last";
        EXPECT_EQ(StageAt(c.frames - 1).blackFadeOn, 0);
        EXPECT_EQ(StageAt(c.frames + 1).brightness, 0) << "the screen stays dark";
        const int back = FirstFrame([](const SceneFrame& f) { return f.stage.clickWaitShown; });
        EXPECT_EQ(back, 2 * c.frames + 3);
        EXPECT_EQ(StageAt(back).brightness, 255);
        EXPECT_EQ(StageAt(back).blackFadeOn, 0);
    }
}

TEST_F(SceneTest, WhiteFadeLoadsItsPictureAndReleasesIt) {
    Script(5, "@@white_out@@wa 1;@@white_in@@pl");
    Run(5, 30);
    EXPECT_GT(StageAt(0).whiteImage, 0) << "loaded in the first frame of the white-out";
    EXPECT_EQ(StageAt(0).whiteLevel, 25);
    EXPECT_EQ(StageAt(0).whiteFadeOn, 1);
    // 25 a frame reaches 255 in frame 10; frame 11 finds it there and moves on.
    EXPECT_EQ(StageAt(10).whiteLevel, 255);
    EXPECT_EQ(StageAt(12).whiteFadeOn, 1) << "a finished white-out keeps the veil";
    const int released = FirstFrame([](const SceneFrame& f) { return f.stage.whiteImage == 0; });
    EXPECT_EQ(released, 25) << "white_in from frame 14: 11 steps down, then the frame at 0";
    EXPECT_EQ(StageAt(released - 1).whiteLevel, 0);
    EXPECT_GT(StageAt(released - 1).whiteImage, 0);
    EXPECT_EQ(StageAt(released).whiteFadeOn, 0);
}

// Speed 5 gives steps of 255 / 5 = 51: one step leaves 204, layer 2 reaches 0 after five, layer 4
// holds 204 once @@fade_stop_ch_04 runs in frame 1, and @@fade_in_ch_02 in frame 8, after @@wa 6,
// raises layer 2 to 51.
TEST_F(SceneTest, FadeSpeedAlsoDrivesLayerFades) {
    Script(5, "@@fade_speed 5;@@fade_out_ch_02@@fade_out_ch_04@@wa 0;@@fade_stop_ch_04@@wa 6;"
              "@@fade_in_ch_02@@pl");
    Run(5, 10);
    EXPECT_EQ(StageAt(0).layers[2].alpha, 204);
    EXPECT_EQ(StageAt(1).layers[4].alpha, 204);
    EXPECT_EQ(StageAt(1).layers[4].fadeDirection, 0);
    EXPECT_EQ(StageAt(5).layers[2].alpha, 0);
    EXPECT_EQ(StageAt(5).layers[2].fadeDirection, 0);
    EXPECT_EQ(StageAt(8).layers[2].alpha, 51);
}

// @@ge_set saves layer 4's picture name, then the missing other.png leaves the layer empty; in
// frame 1 @@ge_end loads the saved picture again but keeps the later name, and the guest tune
// bgm_4 plays during the run.
TEST_F(SceneTest, GuestArrivesAndItsPictureComesBack) {
    WriteFile("PAMU/ch/guest/popo.png", Picture());
    Script(5, "@@ge_come 2;@@ge_sit 1;@@ge_mo_stop 2;@@se_move 3;@@ge_speak 1;"
              "@@ch_load_04 guest\\popo.png;@@ge_set@@ch_load_04 guest\\other.png;@@wa 0;"
              "@@ge_end@@ge_fin@@mo_stop 3;@@pl");
    Run(5, 3);
    const StageState& arrived = StageAt(0);
    EXPECT_EQ(arrived.guestId, 2);
    EXPECT_EQ(arrived.guestSeated, 1);
    EXPECT_EQ(arrived.guestMotionStopLevel, 2);
    EXPECT_EQ(arrived.extraGuestMotion, 3);
    EXPECT_EQ(arrived.speakingGuest, 1);
    EXPECT_EQ(arrived.motionStopLevel, 1);
    EXPECT_STREQ(arrived.savedGuestImageName, "guest\\popo.png");
    EXPECT_EQ(arrived.layers[4].image, -1);
    const StageState& back = StageAt(1);
    EXPECT_GT(back.layers[4].image, 0) << "the saved picture is loaded again";
    EXPECT_STREQ(back.layers[4].imageName, "guest\\other.png") << "its name stays";
    EXPECT_EQ(back.speakingGuest, 2);
    EXPECT_EQ(back.extraGuestMotion, 0);
    EXPECT_EQ(back.guestLeaving, 1);
    EXPECT_EQ(back.motionStopLevel, 3);
    bool guestTune = false;
    for (const HeadlessRecord& r : records)
        guestTune = guestTune || r.path == "PAMU\\bgm\\bgm_4.mp3";
    EXPECT_TRUE(guestTune);
}

// Each frame starts with every layer at x 1: @@ge_ini resets layer 8 to 455 and layer 2 to 170,
// @@only_ch_ini resets only layer 8, and @@only_ge_ini only layer 2.
TEST_F(SceneTest, GuestLayoutResets) {
    Script(5, "@@mo_stop 3;@@ch_pxa 1;@@ge_ini@@wa 0;@@ch_pxa 1;@@only_ch_ini@@wa 0;@@ch_pxa 1;"
              "@@only_ge_ini@@pl");
    Run(5, 3);
    EXPECT_EQ(StageAt(0).layers[8].x, 455);
    EXPECT_EQ(StageAt(0).layers[2].x, 170);
    EXPECT_EQ(StageAt(1).layers[8].x, 455);
    EXPECT_EQ(StageAt(1).layers[2].x, 1);
    EXPECT_EQ(StageAt(2).layers[8].x, 1);
    EXPECT_EQ(StageAt(2).layers[2].x, 170);
}

// The idle-motion resets act on counters that the idle animation also changes in the same
// frame, so they are called directly.
TEST(IdleResetCommands, ZeroTheCountersButLeaveTheMotionsOn) {
    // Slot -1 makes the host kind 0, which sets the winged flag; the guest counters are set as
    // well, to show that the host reset leaves them alone.
    currentSlot = -1;
    hostMotionCountdown = 9;
    motionDeltaX = 4;
    motionDeltaY = -2;
    hostFlapOn = 0;
    hostWinged = 0;
    guestMotionCountdown = 9;
    guestBobOffset = 3;
    CommandHostIdleReset(-1);
    EXPECT_EQ(hostMotionCountdown, 0);
    EXPECT_EQ(motionDeltaX, 0);
    EXPECT_EQ(motionDeltaY, 0);
    EXPECT_EQ(hostFlapOn, 0);
    EXPECT_EQ(hostWinged, 1) << "kind 0 is the winged one";
    EXPECT_EQ(guestMotionCountdown, 9);
    CommandGuestIdleReset(-1);
    EXPECT_EQ(guestMotionCountdown, 0);
    EXPECT_EQ(guestBobOffset, 0);
}

// Positions add in 32 bits and wrap: 2147483647 + 2147483647 gives -2, adding 2147483647 again
// gives 2147483645, and twice -2147483647 wraps to 2.
TEST_F(SceneTest, PositionsKeptMovingWrapAround) {
    Script(5, "@@mo_stop 3;@@ch_px_00 2147483647;@@ch_vx_00 2147483647;@@bg_vy -2147483647;"
              "@@bg_py -2147483647;@@pl");
    Run(5, 2);
    EXPECT_EQ(StageAt(0).layers[0].x, -2);
    EXPECT_EQ(StageAt(1).layers[0].x, 2147483645);
    EXPECT_EQ(StageAt(0).bgY, 2);
}

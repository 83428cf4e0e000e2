/*
 * Drives the whole main loop headlessly for a set number of frames and checks what each presented
 * frame saw. The checks cover click, held and double-click input, focus loss, the F1 frame
 * counter, 16 ms pacing, the first screen and volumes chosen by the settings file, the move from
 * title to day greeting, an unknown scene state, right clicks in the command view and the folder
 * lock. The fixture swaps the real screen steps for null ones, and tests plug in their own. Run
 * collects one FrameSample per presented frame and calls betweenFrames after each.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>

#include "app/main_loop.h"
#include "frame/frame_state.h"
#include "frame/media.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "screens/command_menu.h"
#include "script/stage.h"
#include "support/game_folder.h"

namespace {

// One presented frame's scene state and input, with the headless clock at that moment; FramesWhere
// indexes samples by frame number.
struct FrameSample {
    int sceneState, sceneStep;
    int leftHeld, leftClick, leftDoubleClick, rightClick;
    int fpsShown;
    uint32_t nowMs;
};

// Runs the game with test screens and keeps what each presented frame saw.
class LoopTest : public ::testing::Test {
  protected:
    // Runs after the folder member is constructed, since members initialise before the constructor
    // body.
    LoopTest() { WriteRuleTables(); }

    // The loop is tested with screens that do nothing unless a test gives its own.
    void SetUp() override {
        gameScreens = screenSteps;
        screenSteps = ScreenSteps{nullptr, nullptr, nullptr};
    }
    // Restores the real steps so later tests see the game's screens.
    void TearDown() override { screenSteps = gameScreens; }

    std::vector<FrameSample> Run(std::vector<HeadlessInput> events, int frames) {
        HeadlessConfig config;
        config.input = std::move(events);
        std::vector<FrameSample> samples;
        // Each present appends one sample, so samples[i] is frame i, and then calls the test's
        // hook with that frame.
        config.onPresent = [&](int frame, const uint32_t*) {
            samples.push_back(FrameSample{frameState.sceneState, frameState.sceneStep,
                                          input.leftHeld, input.leftClick, input.leftDoubleClick,
                                          input.rightClick, frameState.fpsShown, HeadlessNowMs()});
            if (betweenFrames)
                betweenFrames(frame);
        };
        exitCode = RunHeadlessGame(config, frames);
        return samples;
    }

    // Takes a pointer to an int member and returns the indices of frames where it is nonzero, e.g.
    // leftHeld over a press at 5 and a release at 10 gives 5 to 9.
    static std::vector<int> FramesWhere(const std::vector<FrameSample>& samples,
                                        int FrameSample::*field) {
        std::vector<int> frames;
        for (size_t i = 0; i < samples.size(); i++)
            if (samples[i].*field)
                frames.push_back(static_cast<int>(i));
        return frames;
    }

    std::function<void(int)> betweenFrames;
    ScreenSteps gameScreens;
    int exitCode = 0;
    TempGameFolder folder;
};

// Title step that makes frame `slowFrame` last `ms` milliseconds.
int slowFrame = -1;
// Globals, so the plain function SlowTitleStep can read them; they outlive each test, which is why
// tests set slowFrame back to -1.
int slowFrameMs = 0;
int SlowTitleStep(int) {
    if (HeadlessFrameCount() == slowFrame)
        WaitMs(slowFrameMs);
    return 0;
}

// A press one frame before each listed frame and a release on it, so the click is reported on the
// listed frame.
std::vector<HeadlessInput> Clicks(std::initializer_list<int> frames) {
    std::vector<HeadlessInput> events;
    for (int f : frames) {
        events.push_back(Press(f - 1, 1));
        events.push_back(Release(f, 1));
    }
    return events;
}

// Writes a 4 + 10 x 133 = 1334 byte file: byte 0 set, then in each of the ten 133-byte records the
// effects-off byte at 125 and the music-off byte at 129.
void WriteSettingsFile(int soundEffectsOff, int musicOff) {
    std::vector<unsigned char> bytes(1334, 0);
    bytes[0] = 1;
    for (int i = 0; i < 10; i++) {
        bytes[4 + 133 * i + 125] = static_cast<unsigned char>(soundEffectsOff);
        bytes[4 + 133 * i + 129] = static_cast<unsigned char>(musicOff);
    }
    WriteFile("system.dat", bytes);
}

} // namespace

TEST_F(LoopTest, HeldButtonGivesOneClickOnRelease) {
    const auto samples = Run({Move(0, 50, 60), Press(5, 1), Release(10, 1)}, 15);
    ASSERT_EQ(samples.size(), 15u);
    EXPECT_EQ(FramesWhere(samples, &FrameSample::leftClick), std::vector<int>{10});
    EXPECT_EQ(FramesWhere(samples, &FrameSample::leftHeld), (std::vector<int>{5, 6, 7, 8, 9}));
    EXPECT_EQ(input.mouseX, 50);
    EXPECT_EQ(input.mouseY, 60);
    EXPECT_EQ(exitCode, 0);
}

TEST_F(LoopTest, DoubleClickUnder400Ms) {
    screenSteps.title = SlowTitleStep;
    // Clicks 24 frames apart, one of them stretched: 23 x 16 + 31 = 399 ms, or 400 ms.
    struct Case {
        int stretchedMs;
        bool isDouble;
    };
    for (const Case& c : {Case{31, true}, Case{32, false}}) {
        // Each case starts in a new folder with fresh tables and settings.
        TempGameFolder fresh;
        WriteRuleTables();
        WriteSettingsFile(0, 0);
        slowFrame = 20;
        slowFrameMs = c.stretchedMs;
        const auto samples = Run(Clicks({10, 34}), 40);
        // There are 24 gaps between frames 10 and 34; frame 20's stretched time replaces one 16 ms
        // gap, hence 23 x 16 plus the stretched time.
        EXPECT_EQ(samples[34].nowMs - samples[10].nowMs,
                  static_cast<uint32_t>(23 * 16 + c.stretchedMs));
        EXPECT_EQ(FramesWhere(samples, &FrameSample::leftClick), (std::vector<int>{10, 34}));
        EXPECT_EQ(FramesWhere(samples, &FrameSample::leftDoubleClick),
                  c.isDouble ? std::vector<int>{34} : std::vector<int>{})
            << c.stretchedMs;
    }
    slowFrame = -1;
}

TEST_F(LoopTest, ThirdQuickClickStartsOver) {
    const auto samples = Run(Clicks({10, 15, 20, 25}), 30);
    // The click at 20 does not pair with the double at 15; it starts a new pair completed at 25.
    EXPECT_EQ(FramesWhere(samples, &FrameSample::leftDoubleClick), (std::vector<int>{15, 25}));
}

TEST_F(LoopTest, NoClicksWhileTheWindowIsInactive) {
    auto events = Clicks({10, 20});
    // Focus goes at 5 and comes back at 15, so the click released at 10 is dropped while the one
    // at 20 counts.
    events.push_back(Focus(5, false));
    events.push_back(Focus(15, true));
    events.push_back(Press(24, 2));
    events.push_back(Release(25, 2));
    const auto samples = Run(events, 30);
    EXPECT_EQ(FramesWhere(samples, &FrameSample::leftClick), std::vector<int>{20});
    EXPECT_EQ(FramesWhere(samples, &FrameSample::leftHeld), (std::vector<int>{9, 19}))
        << "held values stay while inactive";
    EXPECT_EQ(FramesWhere(samples, &FrameSample::rightClick), std::vector<int>{25});
    // rightClick carries the value 2 on the release frame, matching the button given to Press.
    EXPECT_EQ(samples[25].rightClick, 2);
}

TEST_F(LoopTest, F1TogglesTheCounterOnRelease) {
    // Key 59 is pressed at 5 and released at 20, then pressed at 30 and released at 31; the
    // counter flips on each release frame.
    const auto samples =
        Run({Key(5, 59, true), Key(20, 59, false), Key(30, 59, true), Key(31, 59, false)}, 40);
    std::vector<int> toggles;
    for (size_t i = 1; i < samples.size(); i++)
        if (samples[i].fpsShown != samples[i - 1].fpsShown)
            toggles.push_back(static_cast<int>(i));
    EXPECT_EQ(toggles, (std::vector<int>{20, 31}));
}

TEST_F(LoopTest, CounterShowsFramesPerSecondInRed) {
    const auto samples = Run({Key(1, 59, true), Key(2, 59, false)}, 130);
    // A window opens on one frame and counts the 62 after it that start within 1000 ms.
    EXPECT_EQ(frameState.fpsValue, 62);
    // Looks for pure red in the 55 x 16 strip at the top right, x 585 to 639.
    bool red = false;
    for (int y = 0; y < 16; y++)
        for (int x = 585; x < 640; x++)
            red = red || PresentedPixel(x, y) == 0xFF0000u;
    EXPECT_TRUE(red);
}

TEST_F(LoopTest, FramesArePacedTo16MsAndLongFramesAreNotShortened) {
    WriteSettingsFile(0, 0);
    screenSteps.title = SlowTitleStep;
    slowFrame = 5;
    slowFrameMs = 40;
    const auto samples = Run({}, 10);
    for (size_t i = 1; i < samples.size(); i++)
        EXPECT_EQ(samples[i].nowMs - samples[i - 1].nowMs, i == 5 ? 40u : 16u) << i;
    slowFrame = -1;
}

TEST_F(LoopTest, SettingsFileSelectsTheFirstScreenAndVolumes) {
    struct Case {
        bool present;
        int musicOff, soundEffectsOff;
        int sceneState, musicVolume, soundEffectVolume;
    };
    // Without a file the first scene state is 0, and with one it is 1; music off gives MusicVolume
    // 0 instead of 6, and effects off gives SoundEffectVolume 0 instead of 255.
    const Case cases[] = {
        {false, 0, 0, 0, 6, 255},
        {true, 0, 0, 1, 6, 255},
        {true, 1, 0, 1, 0, 255},
        {true, 0, 1, 1, 6, 0},
    };
    for (const Case& c : cases) {
        TempGameFolder fresh;
        WriteRuleTables();
        if (c.present)
            WriteSettingsFile(c.soundEffectsOff, c.musicOff);
        const auto samples = Run({}, 1);
        EXPECT_EQ(samples[0].sceneState, c.sceneState);
        EXPECT_EQ(MusicVolume, c.musicVolume);
        EXPECT_EQ(SoundEffectVolume, c.soundEffectVolume);
    }
}

namespace {

std::vector<std::pair<int, int>> greetingCalls;
int TitleJumpsPast26(int) {
    return 27;
}
// Logs the frame and step of each call and returns 1, after which the greeting advances one step a
// frame.
int RecordGreeting(int step) {
    greetingCalls.emplace_back(HeadlessFrameCount(), step);
    return 1;
}

} // namespace

TEST_F(LoopTest, TitlePast26StartsTheDayGreetingWithRoomMusic) {
    // Music is off, so the track starts at volume 0 yet is still recorded.
    WriteSettingsFile(0, 1);
    WriteFile("PAMU/bgm/bgm_3.mp3", MakeMp3(2000));
    screenSteps.title = TitleJumpsPast26;
    screenSteps.dayGreeting = RecordGreeting;
    greetingCalls.clear();
    const auto samples = Run({}, 8);
    // Frame 0: the title step jumps to 27. Frame 1: the greeting starts, step 0 in that frame.
    EXPECT_EQ(samples[0].sceneState, 1);
    EXPECT_EQ(samples[1].sceneState, 2);
    ASSERT_GE(greetingCalls.size(), 1u);
    EXPECT_EQ(greetingCalls[0], std::make_pair(1, 0));
    EXPECT_EQ(samples[4].sceneState, 2) << "steps 0 to 3 run, one a frame";
    EXPECT_EQ(samples[5].sceneState, 3);
    const auto& records = HeadlessRecords();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0].type, HeadlessRecordType::Music);
    EXPECT_EQ(records[0].path, "PAMU\\bgm\\bgm_3.mp3");
    EXPECT_EQ(records[0].playType, 3);
    EXPECT_EQ(records[0].frame, 1);
    EXPECT_EQ(MusicVolume, 0) << "music off in the settings";
}

namespace {

int LeavePlay(int) {
    frameState.sceneState = 7;
    return 0;
}

} // namespace

TEST_F(LoopTest, UnknownSceneStateEndsAfterThatFrame) {
    WriteSettingsFile(0, 0);
    screenSteps.title = LeavePlay;
    const auto samples = Run({}, 50);
    EXPECT_EQ(samples.size(), 2u) << "the frame that finds state 7 is still presented";
    EXPECT_EQ(frameState.endRequested, 1);
    EXPECT_EQ(exitCode, 0);
}

TEST_F(LoopTest, RightClickDropsTheChosenCommandInTheCommandView) {
    WriteSettingsFile(0, 0);
    WriteFile("PAMU/se/se_5.wav", MakeWav(200));
    screenSteps.title = TitleJumpsPast26;
    screenSteps.dayGreeting = [](int) { return 1; };
    // At frame 10 a command is chosen and the view is set to 0, the command view, so the right
    // click released at 15 finds it.
    betweenFrames = [](int frame) {
        if (frame == 10) {
            selectedCommand = 12;
            stage.viewMode = 0;
        }
    };
    auto events = std::vector<HeadlessInput>{Press(14, 2), Release(15, 2)};
    const auto samples = Run(events, 20);
    // Taken means cleared on the release frame, with selectedCommand back to 0 and one se_5 sound
    // played that frame.
    EXPECT_EQ(samples[15].rightClick, 0) << "the click was taken";
    EXPECT_EQ(selectedCommand, 0);
    std::vector<HeadlessRecord> plays;
    for (const HeadlessRecord& r : HeadlessRecords())
        if (r.type == HeadlessRecordType::Sound)
            plays.push_back(r);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].path, "PAMU\\se\\se_5.wav");
    EXPECT_EQ(plays[0].frame, 15);
}

TEST_F(LoopTest, ASecondGameOnAHeldFolderSaysSoAndEndsBeforeWriting) {
    // A running game holds the folder: here a lock of the test's own.
    WriteSettingsFile(1, 0);
    // Holds an exclusive non-blocking flock on the current directory, as a running game would.
    const int holder = open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    // Names before the run, compared after it to show the refused game wrote nothing.
    const auto before = FolderNames(".");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Run({}, 30).empty()) << "no frame is played";
    const std::string told = testing::internal::GetCapturedStderr();
    // Exit code 1, one message text in two languages and a stderr line naming the folder.
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"ほかのふにゃも日和がこのフォルダで動いています。\n"
                                       "Another game is running in this folder."});
    EXPECT_NE(told.find("another game is running in the game folder " + folder.path()),
              std::string::npos)
        << told;
    EXPECT_EQ(FolderNames("."), before);

    // The holder ends (a crash lets the lock go as well): the folder is free again, and a
    // game holds it while it runs.
    close(holder);
    // Runs inside the game between frames: a second lock attempt must fail while the game holds
    // the folder.
    betweenFrames = [](int) {
        const int other = open(".", O_RDONLY | O_DIRECTORY);
        EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0) << "the running game holds the folder";
        close(other);
    };
    EXPECT_EQ(Run({}, 3).size(), 3u);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(MessageTexts().empty());
    // After the run the lock succeeds again, so the game released it on exit.
    const int after = open(".", O_RDONLY | O_DIRECTORY);
    EXPECT_EQ(flock(after, LOCK_EX | LOCK_NB), 0) << "the game let the folder go at its end";
    close(after);
}

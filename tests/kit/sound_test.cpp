/*
 * Tests sound effects and music on the kit's virtual clock. Sounds are generated files written
 * into the game folder with MakeWav and MakeMp3 and loaded by backslash paths. Plays, stops and
 * volume changes produce HeadlessRecords whose type, path, playType and gain the tests read back.
 * Time is advanced with WaitMs, so lengths are checked to the millisecond.
 */
#include <cmath>

#include "support/kit_fixture.h"

namespace {

class SoundTest : public KitTest {
  protected:
    // Written with forward slashes but loaded with backslashes; voices is how many plays of the
    // sound can sound at once.
    int LoadBeep(int ms, int voices = 3) {
        WriteFile("PAMU/se/beep.wav", MakeWav(ms));
        return LoadSound("PAMU\\se\\beep.wav", voices);
    }
    // The records kept so far, in order, filtered by type.
    std::vector<HeadlessRecord> RecordsOf(HeadlessRecordType type) {
        std::vector<HeadlessRecord> out;
        for (const HeadlessRecord& r : HeadlessRecords())
            if (r.type == type)
                out.push_back(r);
        return out;
    }
};

} // namespace

TEST_F(SoundTest, MissingSoundIsSilent) {
    // A missing file gives the handle -1; every call on it returns -1 and leaves no record.
    const int missing = LoadSound("PAMU\\se\\se_99.wav", 3);
    EXPECT_EQ(missing, -1);
    EXPECT_EQ(PlaySound(missing, 1, 1), -1);
    EXPECT_EQ(IsSoundPlaying(missing), -1);
    EXPECT_TRUE(HeadlessRecords().empty());
}

TEST_F(SoundTest, SoundPlaysForItsLengthOnTheClockUnlessItLoops) {
    const int beep = LoadBeep(100);
    ASSERT_GT(beep, 0);
    EXPECT_EQ(IsSoundPlaying(beep), 0);
    EXPECT_EQ(PlaySound(beep, 1, 1), 0);
    EXPECT_EQ(IsSoundPlaying(beep), 1);
    // A 100 ms beep still sounds at 99 ms and has ended at exactly 100.
    WaitMs(99);
    EXPECT_EQ(IsSoundPlaying(beep), 1);
    WaitMs(1);
    EXPECT_EQ(IsSoundPlaying(beep), 0);

    // Play type 3 keeps sounding far past the length until StopSound.
    PlaySound(beep, 3, 1);
    WaitMs(5000);
    EXPECT_EQ(IsSoundPlaying(beep), 1);
    StopSound(beep);
    EXPECT_EQ(IsSoundPlaying(beep), 0);
    const auto plays = RecordsOf(HeadlessRecordType::Sound);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].playType, 1);
    EXPECT_EQ(plays[1].playType, 3);
    EXPECT_EQ(plays[1].path, "PAMU\\se\\beep.wav");
}

// With two voices, the first play ends at 100 ms and the second, started at 60, sounds until 160,
// so at 120 one is still playing.
TEST_F(SoundTest, EachPlayTakesTheNextVoiceAndStopSilencesAll) {
    const int beep = LoadBeep(100, 2);
    PlaySound(beep, 1, 1);
    WaitMs(60);
    PlaySound(beep, 1, 1);
    WaitMs(60);
    EXPECT_EQ(IsSoundPlaying(beep), 1) << "the second voice still sounds";
    PlaySound(beep, 3, 1); // takes the first voice again
    StopSound(beep);
    EXPECT_EQ(IsSoundPlaying(beep), 0);
}

TEST_F(SoundTest, VolumeScaleInDecibels) {
    const int beep = LoadBeep(10);
    struct Case {
        int volume;
        double gain;
    };
    // Below 0 is silent and above 255 is full. In between, the gain is 10^(dB/20) with dB =
    // 10·log10(v/255), which equals sqrt(v/255): 128 gives about 0.709 and 6 about 0.153.
    const Case cases[] = {
        {0, 0.0},
        {-20, 0.0},
        {255, 1.0},
        {400, 1.0},
        {128, std::sqrt(128.0 / 255)},                        // about -3 dB
        {6, std::pow(10.0, 10 * std::log10(6.0 / 255) / 20)}, // about -16.3 dB
    };
    for (const Case& c : cases) {
        SetSoundVolume(c.volume, beep);
        PlaySound(beep, 1, 1);
        // Each play appends a record, so the last Sound record belongs to this case.
        EXPECT_NEAR(RecordsOf(HeadlessRecordType::Sound).back().gain, c.gain, 1e-9) << c.volume;
    }
}

// Track b replaces a and, played once for 3000 ms, has ended after 5000. Asking for a missing
// track returns -1 and leaves nothing playing, and it records no start, so three starts are
// expected.
TEST_F(SoundTest, MusicIsReplacedAndAMissingTrackLeavesNone) {
    WriteFile("PAMU/bgm/a.mp3", MakeMp3(3000));
    WriteFile("PAMU/bgm/b.mp3", MakeMp3(3000));
    EXPECT_EQ(IsMusicPlaying(), 0);
    EXPECT_EQ(PlayMusicFile("PAMU\\bgm\\a.mp3", 3), 0);
    EXPECT_EQ(IsMusicPlaying(), 1);
    EXPECT_EQ(PlayMusicFile("PAMU\\bgm\\b.mp3", 1), 0);
    SetMusicVolume(6);
    EXPECT_NEAR(HeadlessMusicGain(), std::pow(10.0, 10 * std::log10(6.0 / 255) / 20), 1e-9);
    WaitMs(5000);
    EXPECT_EQ(IsMusicPlaying(), 0) << "a track played once ends";
    EXPECT_EQ(PlayMusicFile("PAMU\\bgm\\a.mp3", 3), 0);
    EXPECT_EQ(PlayMusicFile("PAMU\\bgm\\none.mp3", 3), -1);
    EXPECT_EQ(IsMusicPlaying(), 0);

    const auto starts = RecordsOf(HeadlessRecordType::Music);
    const auto stops = RecordsOf(HeadlessRecordType::MusicStop);
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0].path, "PAMU\\bgm\\a.mp3");
    EXPECT_EQ(starts[1].path, "PAMU\\bgm\\b.mp3");
    EXPECT_EQ(stops.size(), 3u) << "a replaced track is stopped first";
    // Stopping with no music playing still returns 0.
    EXPECT_EQ(StopMusicFile(), 0);
}

// With an onRecord listener, each record reaches it during the call that makes it, stamped with
// the frame count. One PresentFrame moves that count to 1. The message box is recorded too, and
// nothing is kept for HeadlessRecords.
TEST_F(SoundTest, RecordsGoToTheListenerAsTheyHappenAndAreNotKept) {
    std::vector<HeadlessRecord> heard;
    HeadlessConfig config;
    config.onRecord = [&](const HeadlessRecord& r) { heard.push_back(r); };
    RestartKit(config);
    const int beep = LoadBeep(100);
    PlaySound(beep, 1, 1);
    ASSERT_EQ(heard.size(), 1u) << "heard when played, not later";
    ClearFrame();
    PresentFrame();
    StopSound(beep);
    ShowMessageBox(0, "save error", "error");
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].type, HeadlessRecordType::Sound);
    EXPECT_EQ(heard[0].frame, 0);
    EXPECT_EQ(heard[1].type, HeadlessRecordType::SoundStop);
    EXPECT_EQ(heard[1].frame, 1);
    EXPECT_EQ(heard[2].text, "save error");
    EXPECT_TRUE(HeadlessRecords().empty());
}

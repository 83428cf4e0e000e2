// The idle animation traced frame by frame on the headless twin: the figures of the float,
// the hop, the wing beats, the walls and the guests' bobbing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "chara/idle_motion.h"
#include "frame/hover.h"
#include "kit/kit.h"
#include "rules/follow_ups.h"
#include "save/slots.h"
#include "screens/play_harness.h"
#include "screens/pointer.h"
#include "script/motion.h"
#include "script/stage.h"
#include "support/game_folder.h"

namespace {

constexpr double FlapStep = 0.02443460979175664;

// What the animation moves, after one frame.
struct Sample {
    int x, y;            // layer 10, the host's anchor
    double wing8, wing9; // the host's wings
    int boardX, boardY;  // layer 21
    int hoverLeft, hoverTop;
    int flipped; // layer 7
    int guest1Y, guest4Y, guest14Y;
    double wing14, wing15;
    int countdown;
};

Sample Take() {
    const StageLayer* l = stage.layers;
    return Sample{l[10].x, l[10].y,   l[8].angle,  l[9].angle,   l[21].x,
                  l[21].y, hoverLeft, hoverTop,    l[7].flipped, l[1].y,
                  l[4].y,  l[14].y,   l[14].angle, l[15].angle,  hostMotionCountdown};
}

// Plays the room view; setUp runs before frame 1, and samples[i] is the state after
// frame i + 1. `during` may hold further set-ups by frame.
std::vector<Sample> Trace(int frames, std::function<void()> setUp,
                          std::map<int, std::function<void()>> during = {}) {
    std::vector<Sample> samples;
    std::map<int, std::function<void()>> setUps;
    for (int f = 1; f < frames; f++)
        setUps[f] = [&samples, &during, f] {
            samples.push_back(Take());
            auto it = during.find(f);
            if (it != during.end())
                it->second();
        };
    setUps[0] = setUp;
    RunPlayFrames(1, frames, setUps, {}, false);
    // A run cut short is a failure of its own, not a read past the samples.
    EXPECT_EQ(static_cast<int>(samples.size()), frames - 1);
    samples.resize(frames - 1, Sample{});
    return samples;
}

// The creature of kind `kind` in the room, its cycle starting afresh on the next frame.
void PlayKind(int kind, int stopLevel) {
    slotRecords[0] = CharacterRecord{2, 200, 0, 0, 0, 0, 0, kind, 0, 0};
    currentSlot = 0;
    ResetRoomLayout();
    ResetIdleMotion();
    stage.motionStopLevel = stopLevel;
}

// Puts the host's figure at x.
void PlaceHost(int x) {
    for (int i = 7; i <= 13; i++)
        stage.layers[i].x = x;
}

// The frames of one sound effect in the twin's records.
std::vector<int> SoundFrames(int n) {
    const std::string path = "PAMU\\se\\se_" + std::to_string(n) + ".wav";
    std::vector<int> frames;
    for (const HeadlessRecord& r : HeadlessRecords())
        if (r.type == HeadlessRecordType::Sound && r.path == path)
            frames.push_back(r.frame);
    return frames;
}

class IdleMotionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteFile("save/.keep", {});
        WriteRuleTables();
        // The farewell epilogue that a pending epilogue starts: it only waits.
        WriteTextFile("KEMU/event_popuru/ev_991.txt", "@@wa 300;@@ee");
        for (int n : {20, 22})
            WriteFile("PAMU/se/se_" + std::to_string(n) + ".wav", MakeWav(50));
    }
    void TearDown() override {
        currentSlot = -1;
        epilogueState = 0;
    }
    TempGameFolder folder;
};

} // namespace

TEST_F(IdleMotionTest, WingedCreatureFloatsAndFlapsThroughACycle) {
    const auto s = Trace(242, [] {
        PlayKind(0, 1);
        hoverTag = 1;
        hoverLeft = 50;
        hoverTop = 60;
    });
    // Sinks 7 (c 119 to 105), rises 25 (c 94 to 45), sinks 18 (c 34 to 0), one pixel every
    // second frame.
    EXPECT_EQ(s[14].y, 220 + 7);
    EXPECT_EQ(s[24].y, 227);
    EXPECT_EQ(s[74].y, 227 - 25);
    EXPECT_EQ(s[84].y, 202);
    EXPECT_EQ(s[119].y, 202 + 18);
    for (int i = 1; i < 120; i++)
        EXPECT_LE(std::abs(s[i].y - s[i - 1].y), 1) << "frame " << i + 1;
    // The board and a remembered board button go along; nothing walks.
    for (const Sample& f : s) {
        EXPECT_EQ(f.x, 330);
        EXPECT_EQ(f.boardX, 199);
        EXPECT_EQ(f.boardY - 233, f.y - 220);
        EXPECT_EQ(f.hoverTop - 60, f.y - 220);
        EXPECT_EQ(f.hoverLeft, 50);
    }
    // Each flapping block turns the wings out 5 steps, back 10 and out 5, ending where it
    // began; c 79 to 60 and 19 to 0 rest.
    EXPECT_NEAR(s[4].wing8, 5 * FlapStep, 1e-12);
    EXPECT_NEAR(s[14].wing8, -5 * FlapStep, 1e-12);
    EXPECT_NEAR(s[14].wing9, 5 * FlapStep, 1e-12);
    for (int end : {19, 39, 59, 79, 99, 119, 139, 159}) {
        EXPECT_NEAR(s[end].wing8, 0, 1e-12) << "c " << 119 - end % 120;
        EXPECT_NEAR(s[end].wing9, 0, 1e-12);
    }
    for (int i = 41; i < 60; i++)
        EXPECT_EQ(s[i].wing8, s[40].wing8) << "resting block";
    // The second cycle repeats the first.
    EXPECT_EQ(s[120 + 74].y, 202);
    EXPECT_EQ(s[239].y, 220);
}

TEST_F(IdleMotionTest, HopLandsAtTakeOffHeightAfterItsFlight) {
    struct Case {
        int height, direction, epilogue;
    };
    for (const Case& c : {Case{1, 1, 0}, Case{2, -1, 0}, Case{3, 1, 0}, Case{4, -1, 2}}) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << " direction " << c.direction);
        const auto s = Trace(130, [c] {
            PlayKind(1, 0);
            epilogueState = c.epilogue;
            // A hop cycle starts on the next frame.
            hostMotionCountdown = 120;
            hopCount = c.height;
            walkStep = c.direction;
        });
        const int flight = 10 + 20 * c.height;
        const int landing = 9 + flight; // index of the landing frame (c 100 - 20h)
        EXPECT_EQ(s[3].y, 320 + 4) << "crouched";
        EXPECT_EQ(s[8].y, 324);
        EXPECT_EQ(s[8].x, 330);
        // Highest after the upward half of the flight.
        int top = 324;
        for (int i = 9; i < landing; i++)
            top = std::min(top, s[i].y);
        EXPECT_EQ(top, 324 - 5 * c.height * (c.height + 1));
        EXPECT_EQ(s[landing - 1].y, 324) << "back at take-off height";
        EXPECT_EQ(s[landing].y, 324);
        EXPECT_EQ(s[landing].x, 330 + c.direction * flight) << "one pixel per frame of flight";
        EXPECT_EQ(s[landing].countdown, 4);
        EXPECT_EQ(s[landing + 4].y, 320) << "stood up";
        EXPECT_EQ(s[landing + 4].countdown, 0);
        EXPECT_EQ(s[landing + 4].x, s[landing].x);
        EXPECT_EQ(s[landing].flipped, c.direction > 0 ? 1 : 0) << "faces the way it hops";
        // Take-off and landing sound, unless an epilogue is pending.
        std::vector<int> sounds;
        for (int frame : SoundFrames(20))
            if (frame <= landing + 5)
                sounds.push_back(frame);
        const std::vector<int> expected = {1, landing + 1};
        EXPECT_EQ(sounds, c.epilogue ? std::vector<int>() : expected);
    }
}

TEST_F(IdleMotionTest, HopsTurnAwayFromTheWalls) {
    struct Case {
        int x, stopLevel;
        bool left, right; // directions that may be chosen
    };
    for (const Case& c : {Case{100, 0, false, true}, Case{560, 0, true, false},
                          Case{330, 0, true, true}, Case{330, 1, false, false}}) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " stop level " << c.stopLevel);
        int hops = 0, left = 0, right = 0;
        std::map<int, std::function<void()>> during;
        // Every frame starts a new cycle at x, so every frame draws a fresh choice.
        for (int f = 1; f < 600; f++)
            during[f] = [&, c] {
                if (hopCount > 0) {
                    hops++;
                    left += walkStep < 0;
                    right += walkStep > 0;
                }
                PlaceHost(c.x);
                hostMotionCountdown = 0;
            };
        Trace(
            600,
            [c] {
                PlayKind(2, c.stopLevel);
                PlaceHost(c.x);
            },
            during);
        EXPECT_GT(hops, 40);
        EXPECT_EQ(left > 0, c.left);
        EXPECT_EQ(right > 0, c.right);
    }
}

TEST_F(IdleMotionTest, WalkingWingedCreatureTurnsAtBothWalls) {
    struct Case {
        int x, step, turned;
    };
    for (const Case& c : {Case{125, -2, 2}, Case{515, 4, -2}}) {
        SCOPED_TRACE(testing::Message() << "x " << c.x);
        const auto s = Trace(52, [c] {
            PlayKind(0, 0);
            PlaceHost(c.x);
            // Mid-cycle, walking toward the wall.
            hostMotionCountdown = 60;
            walkStep = c.step;
        });
        EXPECT_EQ(walkStep, c.turned);
        // The turn comes after the first frame's step; then one pixel every second frame
        // away from the wall.
        const int away = c.turned > 0 ? 1 : -1;
        EXPECT_EQ(s[0].x, c.x);
        for (int i = 1; i < 51; i++)
            EXPECT_EQ(s[i].x - s[i - 1].x, i % 2 == 1 ? away : 0) << "frame " << i + 1;
        EXPECT_EQ(s[50].x, c.x + 25 * away);
    }
}

TEST_F(IdleMotionTest, StopLevelsTakeEffectAtTheNextCycle) {
    struct Case {
        int level;
        bool floats, flaps;
    };
    for (const Case& c : {Case{1, true, true}, Case{2, false, true}, Case{3, false, false}}) {
        SCOPED_TRACE(testing::Message() << "stop level " << c.level);
        const auto s =
            Trace(242, [] { PlayKind(0, 0); }, {{30, [c] { stage.motionStopLevel = c.level; }}});
        // The first cycle runs on unchanged: it sinks 7 by c 105 and rises from c 94.
        EXPECT_EQ(s[14].y, 227);
        EXPECT_EQ(s[74].y, 202);
        EXPECT_NE(s[15].wing8, 0);
        // From the second cycle: no walking at all, the rest by level.
        bool moved = false, flapped = false;
        for (int i = 121; i < 241; i++) {
            EXPECT_EQ(s[i].x, s[120].x);
            moved = moved || s[i].y != s[120].y;
            flapped = flapped || s[i].wing8 != s[120].wing8;
        }
        EXPECT_EQ(moved, c.floats);
        EXPECT_EQ(flapped, c.flaps);
        if (c.level == 3) {
            EXPECT_EQ(motionDeltaY, 0);
        }
    }
}

TEST_F(IdleMotionTest, GuestsBobAndFlapByNumber) {
    struct Case {
        int guestId, extraGuestMotion, stopLevel;
        bool firstBobs, thirdBobs, thirdFlaps;
    };
    const Case cases[] = {
        {2, 0, 0, false, false, false}, // guest 2 has no idle motion
        {1, 0, 0, true, false, false},  {3, 0, 0, false, true, true},
        {3, 0, 1, false, false, true},  {3, 0, 2, false, false, false},
        {2, 1, 0, true, false, false},  // an extra figure bobs beside the guest
        {2, 3, 2, false, true, true},   // ... and is not held by the guest's stop level
        {3, 3, 2, false, false, false}, // the visiting guest is never its own extra figure
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "guest " << c.guestId << " extra " << c.extraGuestMotion
                                        << " stop " << c.stopLevel);
        const auto s = Trace(122, [c] {
            PlayKind(0, 3);
            stage.guestId = c.guestId;
            stage.extraGuestMotion = c.extraGuestMotion;
            stage.guestMotionStopLevel = c.stopLevel;
            ResetGuestScene();
        });
        int low1 = 0, high1 = 0, low14 = 0, high14 = 0;
        bool flapped = false;
        for (const Sample& f : s) {
            low1 = std::min(low1, f.guest1Y - 275);
            high1 = std::max(high1, f.guest1Y - 275);
            low14 = std::min(low14, f.guest14Y - 275);
            high14 = std::max(high14, f.guest14Y - 275);
            flapped = flapped || f.wing14 != 0;
            EXPECT_EQ(f.guest4Y, 300) << "guest 2's figure";
            EXPECT_EQ(f.wing15, -f.wing14) << "the wings mirror each other";
        }
        EXPECT_EQ(low1 != 0 || high1 != 0, c.firstBobs);
        EXPECT_EQ(low14 != 0 || high14 != 0, c.thirdBobs);
        EXPECT_EQ(flapped, c.thirdFlaps);
        // A whole cycle ends where it began.
        EXPECT_EQ(s[119].guest1Y, 275);
        EXPECT_EQ(s[119].guest14Y, 275);
        EXPECT_NEAR(s[119].wing14, 0, 1e-12);
        const bool extra = c.extraGuestMotion != 0 && c.extraGuestMotion != c.guestId;
        if (c.firstBobs || c.thirdBobs) {
            // The guest rises 2 (g 119 to 115), sinks 25 and rises 23; the extra figure
            // sinks 25 (e 114 to 65) and rises 25 (e 54 to 5).
            const int low = c.firstBobs ? low1 : low14, high = c.firstBobs ? high1 : high14;
            EXPECT_EQ(low, extra ? -25 : -2);
            EXPECT_EQ(high, extra ? 0 : 23);
        }
    }
}

TEST_F(IdleMotionTest, WinglessShuffleIsABouncingStepAtTheCycleStart) {
    struct Case {
        int kind, step;
        int dx;     // over the step's frames
        int lowest; // the highest point reached, as a y offset
    };
    // Kind 1 steps for 10 frames (c 119 to 110), kind 2 for 20 (c 119 to 100); x moves one
    // pixel every |step| frames, y bounces and comes back.
    const Case cases[] = {
        {1, 1, 10, -1}, {1, -2, -5, -1}, {2, 2, 10, -2}, {2, -1, -20, -2}, {1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " step " << c.step);
        const auto s = Trace(125, [c] {
            PlayKind(c.kind, 0);
            hostMotionCountdown = 120;
            hopCount = 0;
            walkStep = c.step;
            // Facing the other way; standing still keeps it.
            for (int i = 7; i <= 13; i++)
                stage.layers[i].flipped = c.step > 0 ? 0 : 1;
        });
        const int frames = c.kind == 1 ? 10 : 20;
        const int x0 = 330, y0 = s[0].y;
        int lowest = 0;
        for (int i = 0; i < frames; i++)
            lowest = std::min(lowest, s[i].y - y0);
        EXPECT_EQ(lowest, c.lowest);
        EXPECT_EQ(s[frames - 1].x - x0, c.dx);
        EXPECT_EQ(s[frames - 1].y, y0) << "back on the floor";
        if (c.step != 0) {
            EXPECT_NE(s[frames - 2].x, s[frames - 1].x) << "the last step is at c " << 120 - frames;
        }
        for (int i = frames; i < 124; i++) {
            EXPECT_EQ(s[i].x, s[frames - 1].x) << "resting, frame " << i + 1;
            EXPECT_EQ(s[i].y, y0) << "resting, frame " << i + 1;
        }
        for (const Sample& f : s)
            EXPECT_EQ(f.flipped, c.step > 0 ? 1 : c.step < 0 ? 0 : 1) << "faces its way";
        EXPECT_EQ(SoundFrames(20), c.step ? std::vector<int>{1} : std::vector<int>());
    }
}

TEST_F(IdleMotionTest, WinglessCycleStartsChooseHopsShufflesAndRests) {
    for (const int kind : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        int cycles = 0, hops = 0, shuffles = 0;
        std::set<int> shuffleSteps, hopSteps;
        std::map<int, std::function<void()>> during;
        for (int f = 1; f < 800; f++)
            during[f] = [&] {
                cycles++;
                if (hopCount > 0) {
                    hops++;
                    hopSteps.insert(walkStep);
                } else {
                    shuffles += walkStep != 0;
                    shuffleSteps.insert(walkStep);
                }
                PlaceHost(330);
                hostMotionCountdown = 0;
            };
        Trace(
            800, [kind] { PlayKind(kind, 0); }, during);
        EXPECT_EQ(shuffleSteps, (std::set<int>{-2, -1, 0, 1, 2}));
        EXPECT_EQ(hopSteps, (std::set<int>{-1, 1}));
        // One in 8 a hop, 3 in 8 a shuffle of which 4 in 5 move.
        EXPECT_GT(hops * 16, cycles);
        EXPECT_LT(hops * 16, cycles * 3);
        EXPECT_GT(shuffles * 100, cycles * 24);
        EXPECT_LT(shuffles * 100, cycles * 36);
    }
}

TEST_F(IdleMotionTest, WingedCycleStartKeepsOrChoosesItsStepAndTurnsNearTheWalls) {
    struct Case {
        int x, stopLevel;
        int turnsBack; // +1 right steps turn back, -1 left steps do, 0 neither
    };
    const Case cases[] = {{330, 0, 0},  {451, 0, 1}, {450, 0, 0},
                          {209, 0, -1}, {210, 0, 0}, {330, 1, 0}};
    constexpr int Old = 3; // no new step is odd
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " stop level " << c.stopLevel);
        int kept = 0, chosen = 0, right = 0, left = 0;
        std::set<int> steps;
        std::map<int, std::function<void()>> during;
        for (int f = 1; f < 1000; f++)
            during[f] = [&, c] {
                if (walkStep == Old) {
                    kept++;
                } else {
                    chosen++;
                    steps.insert(walkStep);
                    right += walkStep > 0;
                    left += walkStep < 0;
                }
                PlaceHost(c.x);
                walkStep = Old;
                hostMotionCountdown = 0;
            };
        Trace(
            1000,
            [c] {
                PlayKind(0, c.stopLevel);
                PlaceHost(c.x);
                walkStep = Old;
            },
            during);
        if (c.stopLevel > 0) {
            EXPECT_EQ(steps, std::set<int>{0}) << "no walking, not even the old step";
            EXPECT_EQ(kept, 0);
            EXPECT_TRUE(SoundFrames(22).empty());
            continue;
        }
        // Three cycles in four keep the old step silently; a new one sounds.
        EXPECT_GT(kept, 2 * chosen);
        EXPECT_LT(kept, 4 * chosen);
        EXPECT_EQ(static_cast<int>(SoundFrames(22).size()), chosen);
        if (c.x == 330) {
            EXPECT_EQ(steps, (std::set<int>{-4, -2, 0, 2, 4}));
        }
        // Near a wall half of the steps toward it turn back.
        const int toward = c.turnsBack > 0 ? right : left;
        const int away = c.turnsBack > 0 ? left : right;
        if (c.turnsBack != 0) {
            EXPECT_GT(toward, 0);
            EXPECT_GT(away, 2 * toward);
        } else {
            EXPECT_LT(left * 2, right * 3);
            EXPECT_LT(right * 2, left * 3);
        }
    }
}

TEST_F(IdleMotionTest, EachGuestFigureRestsItsWingsInItsOwnBlock) {
    struct Case {
        int guestId, extraGuestMotion;
        int restBlock; // of the three 20-frame blocks counted by countdown / 20 mod 3
    };
    // The visiting guest 3 rests at g 99 to 80 and 39 to 20; the extra figure at e 119 to
    // 100 and 59 to 40.
    for (const Case& c : {Case{3, 0, 1}, Case{2, 3, 2}, Case{1, 3, 2}}) {
        SCOPED_TRACE(testing::Message()
                     << "guest " << c.guestId << " extra " << c.extraGuestMotion);
        const auto s = Trace(122, [c] {
            PlayKind(0, 3);
            stage.guestId = c.guestId;
            stage.extraGuestMotion = c.extraGuestMotion;
            ResetGuestScene();
        });
        for (int k = 0; k < 120; k++) {
            const int countdown = 119 - k;
            const bool turned = s[k].wing14 != (k ? s[k - 1].wing14 : 0.0);
            EXPECT_EQ(turned, countdown / 20 % 3 != c.restBlock) << "countdown " << countdown;
        }
    }
}

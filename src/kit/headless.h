// The headless twin of the kit: no window and no audio device. It draws with the same
// compositor into the same 640x480 frame, runs on a virtual clock that only waiting moves,
// takes its input from a list of frame-numbered events, and records every sound, music and
// message box instead of showing them. Game code cannot tell which kit it runs on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/kit.h"

enum class HeadlessInputType {
    Move,
    Press,
    Release,
    KeyDown,
    KeyUp,
    Text,
    Compose,
    Enter,
    Close,
    Focus
};

// One input event, applied by the first message pump after frame - 1 was presented (so
// before the input poll of frame `frame`). Press and Release carry the button bit in value
// (1 left, 2 right, 4 middle), KeyDown and KeyUp the scan code, Focus 1 or 0; Text is UTF-8.
// Enter is the Enter key's edit alone, without a key going down. Compose
// is the input method's string being composed (UTF-8 text, empty when composing ends)
// with x and y the start and length of the clause being converted, or with y 0 the
// cursor at x, in characters.
struct HeadlessInput {
    int frame;
    HeadlessInputType type;
    int x;
    int y;
    int value;
    std::string text;
};

enum class HeadlessRecordType { Sound, SoundStop, Music, MusicStop, MessageBox };

// What the twin did instead of sounding or showing; paths and texts are as the game named
// them (Shift-JIS), play types 1 once and 3 looping.
struct HeadlessRecord {
    int frame;
    HeadlessRecordType type;
    std::string path;
    std::string text;
    std::string caption;
    int playType;
    double gain; // the sound's volume when it started, 0 silent to 1 full
};

struct HeadlessConfig {
    uint64_t seed = 1;
    DateTime start = {2026, 1, 15, 12, 0, 0};
    std::vector<HeadlessInput> input;
    // After this many presented frames the twin reports the end, as a closed window would;
    // -1 runs until the game ends by itself.
    int frameLimit = -1;
    // Called with each presented frame, numbered from 0.
    std::function<void(int frame, const uint32_t* pixels)> onPresent;
    // Called with each record as it is made. When set, the twin keeps none of them
    // (HeadlessRecords stays empty), so a run of any length holds no more memory.
    std::function<void(const HeadlessRecord& record)> onRecord;
    // Every drawEvery-th frame (0, N, 2N...) is composited; the others run their draws
    // without writing pixels and present the last composited frame again. For runs of
    // millions of frames whose pixels are not looked at.
    int drawEvery = 1;
};

// The next InitPlatform runs on the twin, or on the real window.
void UseHeadlessKit(const HeadlessConfig& config);

// Starts the twin's run over with config while the kit stays open, as a fresh InitPlatform
// would start it: the clock, the frame count, the input list, the records, the input
// journal, the random numbers and the frame begin again. The pictures, sounds and fonts
// loaded stay, every sound stopped. For a host that plays many short runs of the game on
// one start of the kit.
void RestartHeadlessRun(const HeadlessConfig& config);
void UseWindowKit();

// Frames presented since InitPlatform, the records so far (none when they go to onRecord)
// and the last composited frame (0x00RRGGBB pixels, 640 by 480).
int HeadlessFrameCount();
const std::vector<HeadlessRecord>& HeadlessRecords();
const uint32_t* HeadlessFramePixels();

// The twin's virtual clock in milliseconds.
uint32_t HeadlessNowMs();

// Whether the system pointer is shown over the window.
int HeadlessCursorShown();

// The volume of the music playing, 0 silent to 1 full; 0 without music.
double HeadlessMusicGain();

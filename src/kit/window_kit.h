// The real window, driven by a tool: a fixed seed and start time instead of the system's,
// each presented frame handed over, and each raw input change reported as an event of the
// headless twin's input list, numbered by the frame whose input poll first sees it, so a
// session played in the window replays on the twin frame for frame.
#pragma once

#include <cstdint>
#include <functional>

#include "kit/headless.h"

struct WindowKitOptions {
    bool fixedSeed = false;
    uint64_t seed = 0;
    bool fixedStart = false;
    DateTime start = {};
    std::function<void(const HeadlessInput&)> recorder;
    std::function<void(int frame, const uint32_t* pixels)> onPresent;
    // Told of each message box (UTF-8) before it shows.
    std::function<void(const char* text, const char* caption)> onMessageBox;
    // After this many presented frames the window reports the end; -1 never.
    int frameLimit = -1;
};

// The next InitPlatform opens the real window with these options.
void UseWindowKit(const WindowKitOptions& options);

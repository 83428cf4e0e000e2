// Runs play on the headless twin from a chosen view, with stage set-ups between frames and
// scripted input, and keeps every presented frame.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "app/main_loop.h"
#include "kit/headless.h"

using Frame = std::vector<uint32_t>;

// setUps[i] runs after frame i is presented, before frame i + 1; the run lasts `frames`.
// Presented frames are kept only when `keep` is set.
inline std::vector<Frame> RunPlayFrames(int viewMode, int frames,
                                        std::map<int, std::function<void()>> setUps,
                                        std::vector<HeadlessInput> input, bool keep) {
    std::vector<Frame> presented;
    HeadlessConfig config;
    config.frameLimit = frames;
    config.input = std::move(input);
    config.onPresent = [&](int frame, const uint32_t* pixels) {
        if (keep)
            presented.emplace_back(pixels, pixels + 640 * 480);
        auto it = setUps.find(frame);
        if (it != setUps.end())
            it->second();
    };
    UseHeadlessKit(config);
    const PlayStart start = {0, -1, viewMode};
    RunGame(&start);
    UseWindowKit();
    return presented;
}

inline std::vector<Frame> RunPlay(int viewMode, int frames,
                                  std::map<int, std::function<void()>> setUps,
                                  std::vector<HeadlessInput> input = {}) {
    return RunPlayFrames(viewMode, frames, std::move(setUps), std::move(input), true);
}

inline uint32_t At(const Frame& frame, int x, int y) {
    return frame[y * 640 + x];
}

// Pixels in [x0, x1) x [y0, y1) that differ from `background`.
inline int Lit(const Frame& frame, int x0, int y0, int x1, int y1, uint32_t background = 0) {
    int lit = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            lit += At(frame, x, y) != background;
    return lit;
}

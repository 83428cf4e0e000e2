// The window's own share of showing a frame on its surface: finding what changed since the
// last frame and blowing it up by a whole step. An idle room changes a creature-sized
// rectangle a frame; a fade or a new background changes everything.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "kit/frame_changes.h"

namespace {

void ShowFrames(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const bool everything = state.range(1) != 0;
    std::vector<uint32_t> frame(640 * 480, 0x203040);
    std::vector<uint32_t> shown = frame;
    const int width = 1920, height = 1080;
    std::vector<uint32_t> surface(static_cast<size_t>(width) * height);
    const ScaleTarget target{surface.data(),
                             width,
                             width,
                             height,
                             (width - 640 * scale) / 2,
                             (height - 480 * scale) / 2};
    FrameRegion regions[ChangeBands];
    uint32_t tick = 0;
    for (auto _ : state) {
        tick++;
        // The creature: some 120x110 pixels, moving a pixel a frame.
        const int left = 200 + static_cast<int>(tick % 100);
        for (int y = 200; y < 310; y++)
            for (int x = left; x < left + 120; x++)
                frame[y * 640 + x] = (x + y + tick) & 0xFFFFFF;
        if (everything)
            for (uint32_t& p : frame)
                p += 1;
        const int count = TakeFrameChanges(frame.data(), shown.data(), WholeFrameDamage(), regions);
        for (int i = 0; i < count; i++)
            benchmark::DoNotOptimize(ScaleRegion(frame.data(), regions[i], scale, target));
    }
}

} // namespace

BENCHMARK(ShowFrames)
    ->ArgNames({"scale", "all"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

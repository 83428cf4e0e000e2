// The cost of one busy frame of the main screen pass on the headless twin (background, all
// 22 layers with pictures, scaled and turned, half of them blended, both text grids full of
// two-byte text, a black and a white fade), beside a bare clear-and-present frame; and of the
// room at rest, the frame an idle window draws all day.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/media.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "screens/main_screen.h"
#include "script/stage.h"

namespace {

// A 24-bit BMP of w by h in a soft gradient, with a keyed border.
void WriteBmp(const char* path, int w, int h) {
    const int rowBytes = (w * 3 + 3) & ~3;
    std::vector<unsigned char> out(54 + rowBytes * h, 0);
    auto put32 = [&](int at, unsigned v) {
        for (int i = 0; i < 4; i++)
            out[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<unsigned>(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<unsigned>(w));
    put32(22, static_cast<unsigned>(h));
    out[26] = 1;
    out[28] = 24;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            unsigned char* p = &out[54 + y * rowBytes + x * 3];
            const bool border = x < 8 || y < 8 || x >= w - 8 || y >= h - 8;
            p[0] = border ? 0 : static_cast<unsigned char>(x);
            p[1] = border ? 255 : static_cast<unsigned char>(y);
            p[2] = border ? 0 : 200;
        }
    FILE* f = std::fopen(path, "wb");
    std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
}

struct BusyStage {
    std::string folder;

    BusyStage() {
        char templ[] = "/tmp/funyamo-bench-XXXXXX";
        folder = mkdtemp(templ);
        const std::string bg = folder + "/bg.bmp", layer = folder + "/layer.bmp",
                          white = folder + "/white.bmp";
        WriteBmp(bg.c_str(), 640, 480);
        WriteBmp(layer.c_str(), 200, 200);
        WriteBmp(white.c_str(), 640, 480);

        UseHeadlessKit(HeadlessConfig());
        InitPlatform();
        SetTransparentColor(0, 255, 0);
        CreateSharedFonts();
        InitStage();
        stage.bgImage = LoadImageFile(bg.c_str());
        stage.layersShown = 1;
        const int picture = LoadImageFile(layer.c_str());
        for (int i = 0; i < StageLayerCount; i++) {
            StageLayer& l = stage.layers[i];
            l.image = picture;
            l.x = 60 + (i % 6) * 100;
            l.y = 80 + (i / 6) * 100;
            l.centerX = 100;
            l.centerY = 100;
            l.scale = 1.2;
            l.angle = 0.1 * i;
            l.alpha = i % 2 ? 200 : 255;
        }
        // Both grids full of あ.
        for (auto* grid : {stage.balloonText, stage.descriptionText})
            for (int r = 0; r < TextRows; r++)
                for (int c = 0; c < TextColumns; c++)
                    grid[r][c] =
                        TextCell{static_cast<unsigned char>(c % 2 ? 0xA0 : 0x82), 1, 0, 0, 0};
        stage.sidePanelShown = 1;
        stage.hostBalloonShown = 1;
        stage.layers[10].x = 200;
        stage.layers[10].y = 300;
        stage.blackFadeOn = 1;
        stage.brightness = 200;
        stage.whiteFadeOn = 1;
        stage.whiteLevel = 100;
        stage.whiteImage = LoadImageFile(white.c_str());
    }

    ~BusyStage() {
        ShutdownPlatform();
        std::system(("rm -rf '" + folder + "'").c_str());
    }
};

// The fade's brightness steps every frame, as it does while the screen darkens, so that
// every draw of a busy frame differs from the frame before and is drawn in full.
void StepFade(int frame) {
    stage.brightness = 200 - frame % 2;
}

double MicrosPerFrame(int frames, bool busy) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; i++) {
        StepFade(i);
        ClearFrame();
        if (busy)
            DrawMainScreen();
        PresentFrame();
    }
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / frames;
}

void BM_BusyFrame(benchmark::State& state) {
    BusyStage busyStage;
    MicrosPerFrame(20, true); // glyphs rasterised once, caches warm
    int frame = 0;
    for (auto _ : state) {
        StepFade(frame++);
        ClearFrame();
        DrawMainScreen();
        PresentFrame();
    }
    const double busy = MicrosPerFrame(200, true);
    const double bare = MicrosPerFrame(200, false);
    state.counters["busy_us"] = busy;
    state.counters["bare_us"] = bare;
    state.counters["ratio"] = busy / bare;
    state.counters["share_of_16ms"] = busy / 16000.0;
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

// The idle room: the opaque background, unscaled (argument 0) or at the command view's
// 4/3 (argument 1), and the creature as three keyed pictures, one of them slightly turned,
// bobbing a pixel every frame; no text, no balloons and no fades.
void BM_RoomFrame(benchmark::State& state) {
    BusyStage room;
    const int background = stage.bgImage, picture = stage.layers[0].image;
    InitStage();
    stage.viewMode = static_cast<int>(state.range(0)) == 0 ? 1 : 0;
    ResetBackground();
    stage.bgImage = background;
    stage.layersShown = 1;
    for (int i = 0; i < 3; i++) {
        StageLayer& l = stage.layers[i];
        l.image = picture;
        l.x = 330 + 40 * (i - 1);
        l.y = 260;
        l.centerX = 100;
        l.centerY = 100;
        l.angle = i == 1 ? 0.05 : 0;
    }
    // The creature bobs a pixel up and down every frame, as an idle creature does.
    int frame = 0;
    for (auto _ : state) {
        const int bob = frame++ % 2;
        for (int i = 0; i < 3; i++)
            stage.layers[i].y = 260 + bob;
        ClearFrame();
        DrawMainScreen();
        PresentFrame();
    }
}
BENCHMARK(BM_RoomFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BareFrame(benchmark::State& state) {
    BusyStage busyStage;
    for (auto _ : state) {
        ClearFrame();
        PresentFrame();
    }
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

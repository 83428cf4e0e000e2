// The input is a picture file (PNG, JPEG or BMP, told apart by its first bytes, as the kit
// tells them). It is loaded the way the game loads every picture, through the content file
// layer and LoadImageFile with its size limit, then drawn plain, transparent, scaled,
// turned and mirrored at places taken from the input's last bytes, and freed.
#include <cstdint>
#include <cstdlib>

#include "fuzz_folder.h"
#include "kit/backend.h"
#include "kit/headless.h"
#include "kit/kit.h"

namespace {

void ClosePlatform() {
    ShutdownPlatform();
}

// A byte from the end of the input, 0 when it is shorter.
int Tail(const uint8_t* data, size_t size, size_t back) {
    return size > back ? data[size - 1 - back] : 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterFuzzFolder({"PAMU"});
    UseHeadlessKit(HeadlessConfig());
    if (InitPlatform() != 0)
        std::abort();
    std::atexit(ClosePlatform);
    SetTransparentColor(0, 255, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteBytes("PAMU/picture.png", data, size);
    const int image = LoadImageFile("PAMU\\picture.png");
    if (image == -1)
        return 0;
    const int x = Tail(data, size, 0) * 3 - 200, y = Tail(data, size, 1) * 2 - 150;
    const int cx = Tail(data, size, 2) - 64, cy = Tail(data, size, 3) - 64;
    const double scale = (Tail(data, size, 4) + 1) / 64.0;
    const double angle = (Tail(data, size, 5) - 128) / 20.0;
    ClearFrame();
    DrawImage(x, y, image, 0);
    DrawImage(-x, -y, image, 1);
    SetBlendMode(1, 128);
    DrawImageRotated(x, y, cx, cy, scale, 0.0, image, 1, 1);
    SetBlendMode(0, 0);
    DrawImageRotated(y, x, cx, cy, scale, angle, image, 1, Tail(data, size, 6) & 1);
    PresentFrame();
    FreeImage(image);
    return 0;
}

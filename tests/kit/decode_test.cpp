// Pictures whose headers claim more than 8192 pixels a side are refused before anything is
// allocated for their pixels, whatever the format.
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/kit_fixture.h"

namespace {

// The largest virtual size this process has reached, in kB.
long PeakVirtualKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmPeak:", 0) == 0)
            return std::atol(line.c_str() + 7);
    return -1;
}

void PutBigEndian(std::vector<unsigned char>& bytes, size_t at, uint32_t v, int count) {
    for (int b = 0; b < count; b++)
        bytes[at + b] = static_cast<unsigned char>(v >> (8 * (count - 1 - b)));
}

void PutLittleEndian(std::vector<unsigned char>& bytes, size_t at, uint32_t v, int count) {
    for (int b = 0; b < count; b++)
        bytes[at + b] = static_cast<unsigned char>(v >> (8 * b));
}

// The 54-byte header of a 24-bit BMP, and nothing after it.
std::vector<unsigned char> BmpClaiming(int width, int height) {
    std::vector<unsigned char> bytes = MakeBmp(1, 1, [](int, int) { return 0u; });
    bytes.resize(54);
    PutLittleEndian(bytes, 18, static_cast<uint32_t>(width), 4);
    PutLittleEndian(bytes, 22, static_cast<uint32_t>(height), 4);
    return bytes;
}

// The 26-byte header of an old BMP, whose sides are 16-bit.
std::vector<unsigned char> CoreBmpClaiming(int width, int height) {
    std::vector<unsigned char> bytes(26, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLittleEndian(bytes, 2, 26, 4);
    PutLittleEndian(bytes, 10, 26, 4);
    PutLittleEndian(bytes, 14, 12, 4);
    PutLittleEndian(bytes, 18, static_cast<uint32_t>(width), 2);
    PutLittleEndian(bytes, 20, static_cast<uint32_t>(height), 2);
    PutLittleEndian(bytes, 22, 1, 2);
    PutLittleEndian(bytes, 24, 24, 2);
    return bytes;
}

// A whole one-pixel PNG whose header says otherwise, its checksum mended.
std::vector<unsigned char> PngClaiming(int width, int height) {
    std::vector<unsigned char> bytes = MakePng(1, 1, [](int, int) { return 0xFF000000u; });
    PutBigEndian(bytes, 16, static_cast<uint32_t>(width), 4);
    PutBigEndian(bytes, 20, static_cast<uint32_t>(height), 4);
    PutBigEndian(bytes, 29, static_cast<uint32_t>(crc32(0, &bytes[12], 17)), 4);
    return bytes;
}

// A baseline JPEG's markers up to its scan, one grey component.
std::vector<unsigned char> JpegClaiming(int width, int height) {
    std::vector<unsigned char> bytes = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
    bytes.resize(bytes.size() + 64, 1);
    const unsigned char frame[] = {0xFF, 0xC0, 0x00, 0x0B, 0x08, 0,   0,
                                   0,    0,    0x01, 0x01, 0x11, 0x00};
    bytes.insert(bytes.end(), frame, frame + sizeof frame);
    const size_t sides = bytes.size() - 8;
    PutBigEndian(bytes, sides, static_cast<uint32_t>(height), 2);
    PutBigEndian(bytes, sides + 2, static_cast<uint32_t>(width), 2);
    const unsigned char scan[] = {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00,
                                  0x00, 0x3F, 0x00, 0x00, 0x00, 0xFF, 0xD9};
    bytes.insert(bytes.end(), scan, scan + sizeof scan);
    return bytes;
}

class DecodeTest : public KitTest {};

} // namespace

TEST_F(DecodeTest, HeadersClaimingTooMuchAreRefusedBeforeAllocating) {
    // Each load runs in a fresh process, whose peak size shows what the load took.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"big.bmp", BmpClaiming(16384, 16384)},       {"huge.bmp", BmpClaiming(30000, 30000)},
        {"top_down.bmp", BmpClaiming(16384, -16384)}, {"wide.bmp", BmpClaiming(30000, 1)},
        {"old.bmp", CoreBmpClaiming(16384, 16384)},   {"big.png", PngClaiming(16384, 16384)},
        {"huge.png", PngClaiming(30000, 30000)},      {"big.jpg", JpegClaiming(16384, 16384)},
        {"huge.jpg", JpegClaiming(30000, 30000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(std::string("PAMU/") + c.name, c.bytes);
        const std::string path = std::string("PAMU\\") + c.name;
        EXPECT_EXIT(
            {
                const long before = PeakVirtualKb();
                const int image = LoadImageFile(path.c_str());
                const long grownKb = PeakVirtualKb() - before;
                std::fprintf(stderr, "image %d, peak size grew by %ld kB\n", image, grownKb);
                // The child made a game folder of its own, which no destructor removes.
                folder_.RemoveNow();
                std::_Exit(image == -1 && grownKb < 64 * 1024 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(DecodeTest, PicturesAtTheLimitStillLoad) {
    WriteFile("PAMU/tall.bmp", MakeBmp(1, 8192, [](int, int) { return 0xFF102030u; }));
    WriteFile("PAMU/wide.png", MakePng(8192, 1, [](int, int) { return 0xFF102030u; }));
    for (const char* path : {"PAMU\\tall.bmp", "PAMU\\wide.png"})
        EXPECT_GT(LoadImageFile(path), 0) << path;
}

// Pictures whose headers claim more than 8192 pixels a side are refused before anything is
// allocated for their pixels, whatever the format.
#include <sys/resource.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "kit/images.h"
#include "support/game_folder.h"
#include "support/kit_fixture.h"

namespace {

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

TEST_F(DecodeTest, PicturesTogetherStayWithinTheBudget) {
    // Each claim decodes to a grey picture of 256 MB: two fill the budget.
    const std::vector<unsigned char> claim = JpegClaiming(8192, 8192);
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        WriteFile(std::string("PAMU/") + name, claim);
    const int a = LoadImageFile("PAMU\\a.jpg");
    const int b = LoadImageFile("PAMU\\b.jpg");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_EQ(PictureBytesInUse(), size_t{512} << 20);
    EXPECT_EQ(LoadImageFile("PAMU\\c.jpg"), -1);
    // Not even a small picture fits beside them, until room is made.
    WriteFile("PAMU/small.bmp", MakeBmp(4, 4, [](int, int) { return 0xFF102030u; }));
    EXPECT_EQ(LoadImageFile("PAMU\\small.bmp"), -1);
    ASSERT_EQ(FreeImage(a), 0);
    const int c = LoadImageFile("PAMU\\c.jpg");
    EXPECT_GT(c, 0) << "freeing gives the room back";
    FreeImage(c);
    EXPECT_GT(LoadImageFile("PAMU\\small.bmp"), 0);
    FreeImage(b);
}

// A picture's header is read when it is loaded, its pixels when it is first looked at: one
// whose pixels then fail is released (its memory given back), and a picture is keyed with the
// transparent colour of its load, whenever it is decoded.
TEST_F(DecodeTest, PicturesAreDecodedWhenFirstLookedAtAsTheyWereLoaded) {
    WriteFile("PAMU/short.png", PngClaiming(2, 2));
    WriteFile("PAMU/keyed.bmp",
              MakeBmp(2, 1, [](int x, int) { return x == 0 ? 0xFF00FF00u : 0xFFFF0000u; }));
    const size_t before = PictureBytesInUse();
    const int broken = LoadImageFile("PAMU\\short.png");
    ASSERT_GT(broken, 0) << "the header alone is sound";
    EXPECT_EQ(PictureBytesInUse(), before + 2 * 2 * 4);
    EXPECT_EQ(FindImage(broken), nullptr) << "one pixel where the header gives four";
    EXPECT_EQ(FreeImage(broken), -1) << "released when its pixels failed";
    EXPECT_EQ(PictureBytesInUse(), before);

    const int keyed = LoadImageFile("PAMU\\keyed.bmp");
    SetTransparentColor(255, 0, 0);
    const Image* image = FindImage(keyed);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->pixels.size(), 2u);
    EXPECT_EQ(image->pixels[0], 0x0000FF00u) << "green was the transparent colour at the load";
    EXPECT_EQ(image->pixels[1], 0xFFFF0000u);
    EXPECT_EQ(image->visibleLeft, 1);
    EXPECT_EQ(FreeImage(keyed), 0);
    EXPECT_EQ(PictureBytesInUse(), before);
}

// A folder full of pictures claiming 8192 by 8192 on every layer, under the 2 GB address
// space a small machine gives: the pictures past the budget are missing, and the game plays
// the scene to its end and runs to its last frame.
TEST_F(DecodeTest, AFolderOfHugePicturesPlaysToTheLastFrameInTwoGigabytes) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#endif
    const std::vector<unsigned char> claim = JpegClaiming(8192, 8192);
    std::string scene;
    for (int layer = 0; layer < 20; layer++) {
        char name[32];
        std::snprintf(name, sizeof name, "huge_%02d.jpg", layer);
        WriteFile(std::string("game/PAMU/ch/") + name, claim);
        WriteFile(std::string("game/PAMU/ch/convert/") + name, claim);
        char command[64];
        std::snprintf(command, sizeof command, "@@ch_load_%02d %s;", layer, name);
        scene += command;
    }
    WriteFile("game/PAMU/bg/huge.jpg", claim);
    WriteFile("game/PAMU/se/se_1.wav", MakeWav(100));
    WriteRuleTables("game/");
    WriteTextFile("game/KEMU/event_pafu/ev_1.txt",
                  "@@bg_load huge.jpg;" + scene + "@@se_b 1;@@wa 10;@@ee");
    WriteTextFile("game/save/.keep", "");
    EXPECT_EXIT(
        {
            rlimit limit;
            limit.rlim_cur = limit.rlim_max = rlim_t{2000000} * 1024;
            setrlimit(RLIMIT_AS, &limit);
            std::exit(RunReplay("--dir game --scene 1 --frames 120 --trace trace.jsonl"));
        },
        ::testing::ExitedWithCode(0), "");
    const std::string trace = ReadFileText("trace.jsonl");
    EXPECT_NE(trace.find("se_1.wav"), std::string::npos) << trace;
    EXPECT_NE(trace.find("\"event\":\"scene_end\""), std::string::npos) << trace;
    EXPECT_NE(trace.find("{\"frame\":120,\"event\":\"exit\",\"code\":0}"), std::string::npos)
        << trace;
}

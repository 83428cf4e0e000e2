// Screenshots of the two views and the modal windows with the sample game's pictures, for a
// person to look at: written to the build's test output. The command view of each kind is
// checked against the pictures it must show; the others only lightly.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/options_menu.h"
#include "chara/sprite_sets.h"
#include "frame/overlays.h"
#include "kit/images.h"
#include "kit/kit.h"
#include "play_harness.h"
#include "rules/parameter_table.h"
#include "save/slots.h"
#include "screens/command_menu.h"
#include "screens/main_controls.h"
#include "script/stage.h"
#include "script/views.h"
#include "support/game_folder.h"

namespace {

void LoadLayer(int layer, const char* name) {
    char path[200];
    std::snprintf(path, sizeof path, "PAMU\\ch\\%s%s", stage.viewMode == 0 ? "convert\\" : "",
                  name);
    stage.layers[layer].image = LoadImageFile(path);
    std::snprintf(stage.layers[layer].imageName, sizeof stage.layers[layer].imageName, "%s", name);
}

void ShowCreature() {
    stage.bgImage = LoadImageFile("PAMU\\bg\\bg01.jpg");
    stage.layersShown = 1;
    stage.controlsShown = 1;
    LoadLayer(8, "pafu\\pafu_defo_wing01.png");
    LoadLayer(9, "pafu\\pafu_defo_wing02.png");
    LoadLayer(10, "pafu\\pafu_defo_01.png");
}

void SaveShot(const Frame& frame, const std::string& name) {
    const std::string dir = FUNYAMO_TEST_OUTPUT;
    WriteFile(dir + "/" + name,
              MakePng(640, 480, [&](int x, int y) { return 0xFF000000u | At(frame, x, y); }));
}

} // namespace

TEST(ViewScreenshots, RoomCommandOptionsAndQuestion) {
    // The sample game's pictures, with a save folder of the test's own.
    TempGameFolder folder;
    if (!LinkSampleGame(FUNYAMO_GAME_DIR))
        GTEST_SKIP() << "the sample game folder is not built";
    struct Shot {
        const char* name;
        int viewMode;
        std::function<void()> setUp;
    };
    const Shot shots[] = {
        {"room_view.png", 1, ShowCreature},
        {"command_view.png", 0,
         [] {
             ShowCreature();
             stage.sidePanelShown = 1;
             const char* text = "\x82\xD3\x82\xC9\x82\xE1\x82\xE0"; // ふにゃも
             for (int c = 0; c < 8; c++)
                 stage.descriptionText[0][c] =
                     TextCell{static_cast<unsigned char>(text[c]), 1, 0, 0, 0};
         }},
        {"options_window.png", 1,
         [] {
             ShowCreature();
             optionsOpen = 1;
             const char* items[5] = {"Back to the title", "Sound effects off", "Music off",
                                     "Quit the game", "Back to the game"};
             for (int i = 0; i < 5; i++)
                 std::snprintf(optionsItemText[i], sizeof optionsItemText[i], "%s", items[i]);
         }},
        {"question.png", 1,
         [] {
             ShowCreature();
             stage.questionPending = 1;
             std::strcpy(stage.questionText,
                         "\x82\xA8\x8EU\x95\xE0\x82\xB7\x82\xE9\x81H");      // お散歩する？
             std::strcpy(stage.answerLeftText, "\x82\xCD\x82\xA2");          // はい
             std::strcpy(stage.answerRightText, "\x82\xA2\x82\xA2\x82\xA6"); // いいえ
         }},
    };
    // Where each shot must differ from the room view: the command panel on the left, the
    // menu's lines, the question box; the room itself against the bare background.
    struct Region {
        int x0, y0, x1, y1;
    };
    const Region regions[] = {
        {200, 100, 440, 400}, {0, 100, 150, 400}, {150, 140, 450, 380}, {200, 250, 440, 300}};
    const auto bare =
        RunPlay(1, 3, {{0, [] { stage.bgImage = LoadImageFile("PAMU\\bg\\bg01.jpg"); }}},
                {Move(0, 420, 280)});
    Frame room;
    for (size_t i = 0; i < sizeof shots / sizeof shots[0]; i++) {
        const Shot& shot = shots[i];
        const auto frames = RunPlay(shot.viewMode, 3, {{0, shot.setUp}}, {Move(0, 420, 280)});
        SaveShot(frames[2], shot.name);
        const Frame& against = i == 0 ? bare[2] : room;
        const Region& r = regions[i];
        int differing = 0;
        for (int y = r.y0; y < r.y1; y++)
            for (int x = r.x0; x < r.x1; x++)
                differing += At(frames[2], x, y) != At(against, x, y);
        EXPECT_GT(differing, (r.x1 - r.x0) * (r.y1 - r.y0) / 10) << shot.name;
        if (i == 0)
            room = frames[2];
        optionsOpen = 0;
        stage.questionPending = 0;
    }
}

namespace {

// A picture of the sample game, decoded from its file as the game would.
Image PictureFile(const std::string& path) {
    const std::string bytes = ReadFileText(path);
    Image picture{};
    EXPECT_TRUE(
        DecodeImage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &picture))
        << path;
    return picture;
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255);
        if (d > tolerance || d < -tolerance)
            return false;
    }
    return true;
}

// The share of a picture's opaque pixels (neither see-through nor the keyed green), placed with its
// top-left at (left, top), that the frame shows as expected: the picture's own colour, or for a
// panel (blend 223) that colour over the frame without the panel. Pixels off the screen or inside
// `skip` do not count.
struct Box {
    int x0, y0, x1, y1;
    bool Holds(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};
double Shown(const Frame& frame, const Image& picture, int left, int top, const Frame* under,
             Box skip = {0, 0, 0, 0}) {
    int counted = 0, shown = 0;
    for (int py = 0; py < picture.height; py++)
        for (int px = 0; px < picture.width; px++) {
            const uint32_t p = picture.pixels[static_cast<size_t>(py) * picture.width + px];
            const int x = left + px, y = top + py;
            if ((p >> 24) != 255 || (p & 0xFFFFFF) == 0x00FF00 || x < 0 || y < 0 || x >= 640 ||
                y >= 480 || skip.Holds(x, y))
                continue;
            uint32_t expected = p & 0xFFFFFF;
            if (under) {
                expected = 0;
                const uint32_t b = At(*under, x, y);
                for (int shift = 0; shift < 24; shift += 8) {
                    const uint32_t v =
                        (((p >> shift) & 255) * 223 + ((b >> shift) & 255) * 32 + 127) / 255;
                    expected |= v << shift;
                }
            }
            counted++;
            shown += Near(At(frame, x, y) & 0xFFFFFF, expected, 2);
        }
    return counted ? static_cast<double>(shown) / counted : 0;
}

} // namespace

TEST(ViewScreenshots, CommandViewOfEachKind) {
    TempGameFolder folder;
    if (!LinkSampleGame(FUNYAMO_GAME_DIR))
        GTEST_SKIP() << "the sample game folder is not built";
    // Each kind at another level and page, with its longest labels, a blinking mark and
    // the pointer on a point tile, so that the hint line shows the cost. The frame must show
    // the kind's large picture at its place and the command and side panels from their
    // pictures; the creature is held still so that it stays where the layout puts it.
    struct Shot {
        int kind, level, points, page, pointerY;
        const char* creature; // its command-view picture
        int left, top;        // where that picture's top-left lands: (400, y) less its centre
    };
    const Image commandPanel = PictureFile("PAMU/co/co_all.bmp");
    const Image sidePanel = PictureFile("PAMU/co/de_all.bmp");
    for (const Shot& shot : {Shot{0, 1, 30, 0, 291, "pafu/pafu_defo_01.png", 200, 100},
                             Shot{1, 3, 1234, 1, 351, "popuru/popuru_defo_01.png", 240, 150},
                             Shot{2, 5, 400, 2, 351, "nuiru/nuiru_defo_01.png", 240, 70}}) {
        SCOPED_TRACE(shot.kind);
        const auto run = [&](bool panels) {
            return RunPlay(1, 4,
                           {{0,
                             [&] {
                                 slotRecords[0] =
                                     CharacterRecord{shot.level, 150,  shot.points, 120, 90,
                                                     0,          5000, shot.kind,   0,   0};
                                 currentSlot = 0;
                                 LoadHostSpriteSet();
                                 stage.layersShown = 1;
                                 stage.controlsShown = 1;
                                 EnterCommandView();
                                 stage.motionStopLevel = 3;
                                 freeCommandPage = pointCommandPage = shot.page;
                                 statChangeMarks[2] = -1;
                                 statChangeMarks[4] = 1;
                                 statChangeTimer = 200;
                                 if (!panels)
                                     stage.controlsShown = stage.sidePanelShown = 0;
                             }}},
                           {Move(0, 65, shot.pointerY)});
        };
        const auto frames = run(true);
        const auto bare = run(false);
        const Frame& frame = frames[3];
        SaveShot(frame, "command_view_kind" + std::to_string(shot.kind) + ".png");
        // The side panel (x 164 to 616 from y 363) covers the creature's feet, and the hint
        // line and marks are written over that panel.
        const Box sideBand = {164, 363, 640, 480};
        EXPECT_GT(Shown(frame, PictureFile(std::string("PAMU/ch/convert/") + shot.creature),
                        shot.left, shot.top, nullptr, sideBand),
                  0.95)
            << shot.creature;
        // Labels, highlights, the hint text and the pointer cover some of each panel.
        EXPECT_GT(Shown(frame, commandPanel, 0, 0, &bare[3]), 0.75) << "the command panel";
        EXPECT_GT(Shown(frame, sidePanel, 0, 0, &bare[3]), 0.75) << "the side panel";
        currentSlot = -1;
        freeCommandPage = pointCommandPage = 0;
        statChangeTimer = 0;
        for (int& mark : statChangeMarks)
            mark = 0;
    }
}

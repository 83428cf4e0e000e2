// Screenshots of the two views and the modal windows with the sample game's pictures, for a
// person to look at: written to the build's test output, and checked only lightly here.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/options_menu.h"
#include "chara/sprite_sets.h"
#include "frame/overlays.h"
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

TEST(ViewScreenshots, CommandViewOfEachKind) {
    TempGameFolder folder;
    if (!LinkSampleGame(FUNYAMO_GAME_DIR))
        GTEST_SKIP() << "the sample game folder is not built";
    // Each kind at another level and page, with its longest labels, a blinking mark and
    // the pointer on a point tile, so that the hint line shows the cost.
    struct Shot {
        int kind, level, points, page, pointerY;
    };
    for (const Shot& shot :
         {Shot{0, 1, 30, 0, 291}, Shot{1, 3, 1234, 1, 351}, Shot{2, 5, 400, 2, 351}}) {
        const auto frames =
            RunPlay(1, 4,
                    {{0,
                      [&] {
                          slotRecords[0] = CharacterRecord{shot.level, 150,  shot.points, 120, 90,
                                                           0,          5000, shot.kind,   0,   0};
                          currentSlot = 0;
                          LoadHostSpriteSet();
                          stage.layersShown = 1;
                          stage.controlsShown = 1;
                          EnterCommandView();
                          freeCommandPage = pointCommandPage = shot.page;
                          statChangeMarks[2] = -1;
                          statChangeMarks[4] = 1;
                          statChangeTimer = 200;
                      }}},
                    {Move(0, 65, shot.pointerY)});
        SaveShot(frames[3], "command_view_kind" + std::to_string(shot.kind) + ".png");
        EXPECT_GT(Lit(frames[3], 0, 0, 640, 480), 640 * 400);
        currentSlot = -1;
        freeCommandPage = pointCommandPage = 0;
        statChangeTimer = 0;
        for (int& mark : statChangeMarks)
            mark = 0;
    }
}

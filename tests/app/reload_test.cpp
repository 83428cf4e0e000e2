// F5 in a preview reads the tables and pictures again while the game plays.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/main_loop.h"
#include "kit/headless.h"
#include "rules/event_table.h"
#include "support/game_folder.h"

namespace {

constexpr int F5 = 63;
constexpr uint32_t Red = 0xFF0000, Blue = 0x0000FF;

class ReloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteFile("save/.keep", {});
        WriteRuleTables("", "", "5,1,1,5,0,9999,0,9999,0,9999,0,9999,10,0,0,0,0,\n");
        Body(0xFFFF0000u);
        WriteTextFile("KEMU/event_pafu/ev_5.txt", "@@wa 100;@@ee");
    }
    // The winged creature's body, all of one colour.
    static void Body(uint32_t colour) {
        WriteFile("PAMU/ch/pafu/pafu_defo_01.png",
                  MakePng(60, 60, [colour](int, int) { return colour; }));
    }
    // Runs a preview of scene 5 whose files change after frame 3, with F5 at frame 6 (when
    // given), and counts the body's colours in frames 4 and 8.
    void Run(const PreviewSetup* preview, bool pressF5) {
        HeadlessConfig config;
        config.frameLimit = 10;
        if (pressF5)
            config.input = {Key(6, F5, true), Key(7, F5, false)};
        config.onPresent = [this](int frame, const uint32_t* pixels) {
            if (frame == 3) {
                Body(0xFF0000FFu);
                WriteRuleTables("", "", "5,1,1,5,0,9999,0,9999,0,9999,0,9999,77,0,0,0,0,\n");
            }
            // Below the reload's report at the top of the window.
            if (frame == 4 || frame == 8)
                for (int i = 640 * 40; i < 640 * 480; i++) {
                    const uint32_t p = pixels[i] & 0xFFFFFF;
                    (frame == 4 ? before : after) += p == Red ? "r" : p == Blue ? "b" : "";
                }
            if (frame == 8)
                weight = EventTable[0][12];
        };
        UseHeadlessKit(config);
        const PlayStart start = {5, -1, 1};
        RunGame(&start, preview);
        UseWindowKit();
    }
    static bool Only(const std::string& colours, char c) {
        return !colours.empty() && colours.find_first_not_of(c) == std::string::npos;
    }
    std::string before, after;
    int weight = 0;
    TempGameFolder folder;
};

} // namespace

TEST_F(ReloadTest, F5InAPreviewReloadsTheTablesAndPicturesAndSaysSo) {
    const PreviewSetup preview;
    Run(&preview, true);
    EXPECT_TRUE(Only(before, 'r')) << "the body as loaded";
    EXPECT_TRUE(Only(after, 'b')) << "the body read again";
    EXPECT_EQ(weight, 77) << "the event table read again";
    EXPECT_STREQ(contentReloadReport,
                 "reloaded the tables, the room, 3 layer pictures and the interface");
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(ReloadTest, WithoutF5OrOutsideAPreviewNothingIsReloaded) {
    const PreviewSetup preview;
    Run(&preview, false);
    EXPECT_TRUE(Only(after, 'r'));
    EXPECT_EQ(weight, 10);
    // The game as players have it takes F5 for nothing.
    before.clear();
    after.clear();
    Body(0xFFFF0000u);
    WriteRuleTables("", "", "5,1,1,5,0,9999,0,9999,0,9999,0,9999,10,0,0,0,0,\n");
    Run(nullptr, true);
    EXPECT_EQ(weight, 10);
    EXPECT_EQ(std::strcmp(contentReloadReport, ""), 0);
}

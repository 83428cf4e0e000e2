// A preview of the sample game shows what the player sees: its frames against the same
// moments reached by loading the slot from the title.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "replay_session.h"
#include "support/game_folder.h"

namespace {

constexpr const char* Start = "450 380";
constexpr const char* ModeButton = "250 40";
// Where the pointer rests: the floor, or the description box in the command view.
constexpr const char* Aside = "320 460";

class PreviewTitleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string game = FUNYAMO_GAME_DIR;
        if (access((game + "/KEMU/par/par_pafu.csv").c_str(), F_OK) != 0)
            GTEST_SKIP() << "the sample game folder is not built";
        // The sample content, whose day greetings hand over to the scene looked at.
        WriteFile("game/save/.keep", {});
        WriteFile("game/system.dat", std::vector<unsigned char>(1334, 0));
        std::filesystem::copy(game + "/KEMU", "game/KEMU",
                              std::filesystem::copy_options::recursive);
        ASSERT_EQ(symlink((game + "/PAMU").c_str(), "game/PAMU"), 0);
        for (int greeting : {940, 941, 942})
            WriteTextFile("game/KEMU/event_pafu/ev_" + std::to_string(greeting) + ".txt",
                          "@@ec 5000;");
        WriteTextFile("game/KEMU/event_pafu/ev_5000.txt", "@@mo_stop 1;@@ch_def@@wa 60;@@ee");
        // Scene 5001 ends at once in the command view, where an ended scene needs its row.
        WriteTextFile("game/KEMU/event_pafu/ev_5001.txt", "@@ee");
        const std::string rows = ReadFileText("game/KEMU/par/par_pafu.csv");
        std::filesystem::remove("game/KEMU/par/par_pafu.csv");
        WriteTextFile("game/KEMU/par/par_pafu.csv", rows + "5001,0,0,0,0,0,0,\n");
        // A winged creature at level 3.
        WriteSlotFields(0, {0, 2026, 1, 15, 12, 0, 0, 3, 1000, 0, 400, 400, 0, 5000, 0, 0});
    }
    TempGameFolder folder;
};

} // namespace

TEST_F(PreviewTitleTest, FirstFramesMatchTheSameMomentsReachedThroughTheTitle) {
    // From the title: start, load slot 0; its greeting hands over to scene 5000.
    std::vector<std::string> input = {"50 click " + std::string(Start), "80 click 100 40"};
    const Session find = PlaySession(input, 400);
    const int started = find.FrameOf("\"event\":\"scene\",\"scene\":5000");
    ASSERT_GT(started, 80) << find.trace;

    // Again with the pointer put aside in the scene, and the command view asked for once the
    // scene has ended: a click presses on its frame and releases on the next, where the
    // button switches the view; the frame after that is the command view's first.
    input.push_back(std::to_string(started + 1) + " move " + Aside);
    input.push_back(std::to_string(started + 80) + " click " + ModeButton);
    const std::string shots = " --shot " + std::to_string(started + 20) + ":title_room.png" +
                              " --shot " + std::to_string(started + 82) + ":title_command.png";
    PlaySession(input, started + 83, shots);

    // The room 20 frames into the scene, once it has stopped the creature's idle motion (its
    // wings are where the greeting left them before); the command view's first frame, with
    // the pointer still on the button.
    WriteTextFile("aside.txt", std::string("0 move ") + Aside + "\n");
    WriteTextFile("button.txt", std::string("0 move ") + ModeButton + "\n");
    ASSERT_EQ(RunReplay("--dir game --scene 5000 --slot 0 --input aside.txt --frames 21 "
                        "--shot 20:preview_room.png"),
              0)
        << ReadFileText("replay.err");
    ASSERT_EQ(RunReplay("--dir game --scene 5001 --slot 0 --view command --input button.txt "
                        "--frames 1 --shot 0:preview_command.png"),
              0)
        << ReadFileText("replay.err");
    for (const char* view : {"room", "command"}) {
        SCOPED_TRACE(view);
        const std::string title = ReadFileText(std::string("title_") + view + ".png");
        ASSERT_FALSE(title.empty());
        EXPECT_TRUE(title == ReadFileText(std::string("preview_") + view + ".png"))
            << "the preview's frame differs from the title's";
    }
}

// The examples of the keyword reference, each checked by the content checker and played in
// a copy of the sample game.
#include <gtest/gtest.h>
#include <iconv.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "findings.h"
#include "lint.h"
#include "script/keyword_help.h"
#include "support/game_folder.h"

namespace {

// Scene numbers no scene of the sample game uses; example i is scene ExampleScene + i.
constexpr int ExampleScene = 7000;

std::string ToShiftJis(const std::string& utf8) {
    iconv_t convert = iconv_open("CP932", "UTF-8");
    std::string in = utf8, out(utf8.size() * 2 + 16, '\0');
    char* from = in.data();
    char* to = out.data();
    size_t fromLeft = in.size(), toLeft = out.size();
    const size_t done = iconv(convert, &from, &fromLeft, &to, &toLeft);
    iconv_close(convert);
    EXPECT_NE(done, static_cast<size_t>(-1)) << "not Shift-JIS: " << utf8;
    out.resize(out.size() - toLeft);
    return out;
}

// What the trace of a preview says about the example's scene: started, ended, messages.
struct Played {
    bool started, ended, messages;
    std::string trace;
};

Played PlayExample(int scene, const std::string& example) {
    // Questions and click waits are answered by the left answer, where a click also ends a
    // click wait.
    std::string input;
    if (example.find("@@question") != std::string::npos ||
        example.find("@@pl") != std::string::npos)
        for (int frame = 20; frame < 400; frame += 20)
            input += std::to_string(frame) + " click 300 280\n";
    WriteTextFile("in.txt", input);
    const int code = RunReplay("--dir game --slot 0 --scene " + std::to_string(scene) +
                               " --frames 500 --draw-every 50 --input in.txt --trace t.jsonl");
    Played played{};
    played.trace = ReadFileText("t.jsonl");
    EXPECT_EQ(code, 0) << ReadFileText("replay.err");
    const std::string number = ",\"scene\":" + std::to_string(scene) + "}";
    played.started = played.trace.find("\"event\":\"scene\"" + number) != std::string::npos;
    played.ended = played.trace.find("\"event\":\"scene_end\"" + number) != std::string::npos;
    played.messages = played.trace.find("\"event\":\"message\"") != std::string::npos;
    return played;
}

} // namespace

// Every example is a scene of its own in a copy of the sample game: the checker finds
// nothing in the whole folder, and each plays in the room view from start to end without a
// message box.
TEST(KeywordExamples, AreCleanAndPlay) {
    TempGameFolder folder;
    std::filesystem::copy(FUNYAMO_GAME_DIR, "game", std::filesystem::copy_options::recursive);
    // Slot 0: a female winged creature at level 1, in its room, as a new one starts.
    std::vector<unsigned char> slot;
    for (int field : {0, 2026, 1, 15, 12, 0, 0, 1, 200, 0, 100, 100, 0, 5000, 0, 1})
        for (int shift = 0; shift < 32; shift += 8)
            slot.push_back(static_cast<unsigned char>(static_cast<unsigned>(field) >> shift));
    WriteFile("game/save/save_0.dat", slot);
    for (int i = 0; i < KeywordHelpCount; i++)
        WriteTextFile("game/KEMU/event_pafu/ev_" + std::to_string(ExampleScene + i) + ".txt",
                      ToShiftJis(std::string(keywordHelp[i].example) + "\n@@ee\n"));
    ASSERT_EQ(chdir("game"), 0);
    UseGameFileLayer();
    Findings findings;
    LintGameFolder(findings);
    ASSERT_EQ(chdir(".."), 0);
    EXPECT_TRUE(findings.list.empty()) << FindingsText(findings);

    for (int i = 0; i < KeywordHelpCount; i++) {
        const KeywordHelp& entry = keywordHelp[i];
        const Played played = PlayExample(ExampleScene + i, std::string(entry.example));
        EXPECT_TRUE(played.started) << entry.keyword << "\n" << played.trace;
        // A chain ends the example by starting the scene it names.
        if (entry.keyword != "ec") {
            EXPECT_TRUE(played.ended) << entry.keyword << "\n" << played.trace;
        }
        EXPECT_FALSE(played.messages) << entry.keyword << "\n" << played.trace;
    }
}

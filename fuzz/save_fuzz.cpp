// The input is a save folder: the six slot files "save\save_%d.dat" and the settings file
// "system.dat". Its first byte chooses the slot clicked on the title and whether its
// DELETE column is clicked; the next six bytes give each slot file's length in bytes
// taken from the input in turn (0xFF: no file, 0xFE: a folder in its place); the rest is
// system.dat, absent when nothing is left. The whole game then runs from start-up on the
// headless twin for a few seconds of scripted clicks: through the title and its slot list
// to play, where the board, the command view, the status panel and the options menu's
// sound switches read and rewrite what was loaded, and out through the normal shutdown.
// Its scenes end at once and its tables are empty. Every 64th frame is composited.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "fuzz_folder.h"
#include "kit/headless.h"

namespace {

constexpr int FrameLimit = 140;

void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path.c_str(), text.data(), text.size());
}

// A click is a press at a place and a release a frame later.
void AddClick(std::vector<HeadlessInput>* input, int frame, int x, int y, int button = 1) {
    input->push_back(HeadlessInput{frame, HeadlessInputType::Move, x, y, 0, ""});
    input->push_back(HeadlessInput{frame, HeadlessInputType::Press, 0, 0, button, ""});
    input->push_back(HeadlessInput{frame + 1, HeadlessInputType::Release, 0, 0, button, ""});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterFuzzFolder({"PAMU", "PAMU/se", "KEMU", "KEMU/par"});
    WriteSilentSoundEffects();
    for (const char* kind : {"pafu", "popuru", "nuiru"}) {
        const std::string folder = std::string("KEMU/event_") + kind;
        if (mkdir(folder.c_str(), 0755) != 0)
            std::abort();
        // The scene that opens play shows the controls, as the sample game's does.
        for (int scene = 900; scene < 1000; scene++)
            WriteText(folder + "/ev_" + std::to_string(scene) + ".txt",
                      scene == 970 ? "@@co_flag@@ee" : "@@ee");
        WriteText(std::string("KEMU/par/par_") + kind + ".csv", "scene,hp\n-,\n");
        WriteText(std::string("KEMU/par/ev_") + kind + ".csv", "scene,command\n-,\n");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::remove_all("save");
    std::filesystem::remove_all("system.dat");
    if (mkdir("save", 0755) != 0)
        std::abort();
    size_t at = 7;
    for (int slot = 0; slot < 6; slot++) {
        const int length = 1 + slot < static_cast<int>(size) ? data[1 + slot] : 0xFF;
        char path[32];
        std::snprintf(path, sizeof path, "save/save_%d.dat", slot);
        if (length == 0xFE && mkdir(path, 0755) != 0)
            std::abort();
        if (length >= 0xFE)
            continue;
        const size_t taken = at < size ? std::min<size_t>(length, size - at) : 0;
        WriteBytes(path, data + at, taken);
        at += taken;
    }
    if (at < size)
        WriteBytes("system.dat", data + at, size - at);

    const int choice = size > 0 ? data[0] : 0;
    const int rowY = 40 + 80 * (choice % 6);
    std::vector<HeadlessInput> input;
    // The launch notice, when system.dat is missing: the winged creature, then "yes".
    AddClick(&input, 4, 330, 70);
    AddClick(&input, 8, 260, 275);
    AddClick(&input, 14, 450, 380);                        // start
    AddClick(&input, 22, choice & 0x80 ? 600 : 100, rowY); // the slot, or its DELETE
    AddClick(&input, 30, 260, 275);                        // "yes" to a question
    AddClick(&input, 40, 340, 200);                        // a new creature
    AddClick(&input, 50, 257, 43);                         // the command view
    AddClick(&input, 60, 60, 200);                         // a command
    AddClick(&input, 70, 400, 250);                        // the body
    AddClick(&input, 80, 590, 445);                        // back to the room view
    AddClick(&input, 88, 47, 43);                          // the board
    AddClick(&input, 94, 100, 200);                        // a board button or the stage
    AddClick(&input, 100, 300, 300, 2);                    // the options menu
    AddClick(&input, 106, 300, 205);                       // sound effects on or off
    AddClick(&input, 112, 300, 265);                       // music on or off
    AddClick(&input, 118, 300, 385);                       // back to the game
    HeadlessConfig config;
    config.input = std::move(input);
    config.frameLimit = FrameLimit;
    config.drawEvery = 64;
    UseHeadlessKit(config);
    RunGame();
    return 0;
}

// The input is a save folder: the six slot files "save\save_%d.dat" and the settings file
// "system.dat". Its first byte chooses the slot clicked on the title and whether its
// DELETE column is clicked; the next six bytes give each slot file's length in bytes
// taken from the input in turn (0xFF: no file, 0xFE: a folder in its place); the rest is
// system.dat, absent when nothing is left. The game then plays a run of a few seconds of
// scripted clicks on the headless twin: from reading system.dat through the title and its
// slot list to play, where the board, the command view, the status panel and the options
// menu's sound switches read and rewrite what was loaded, and out through the run's end,
// which saves the creature in play. Its scenes end at once and its tables are empty.
// Every 64th frame is composited.
//
// The game starts once (the kit, fonts, interface pictures and sound effects), as starting
// it costs far more than a run; each input is a run of its own on that start, from fresh
// game state, the twin's clock, input and random numbers started over, and the slot and
// settings globals as a new process has them, so that an input plays the same whatever
// ran before it. The game folder's clock is set back after the files are written, each
// input to a time of its own: the file layer then reads the folder's listing once per
// input, as it does for a folder not written in the last two seconds, instead of at every
// open.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "fuzz_folder.h"
#include "kit/headless.h"
#include "save/settings.h"
#include "save/slots.h"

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

// Sets a folder's modification time back to a time of this input's own, long past.
void SetFolderClockBack(const char* path, long input) {
    const timespec times[2] = {{0, UTIME_OMIT},
                               {1000000000 + input / 1000000000, input % 1000000000}};
    if (utimensat(AT_FDCWD, path, times, 0) != 0)
        std::abort();
}

long inputsRun = 0;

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
    if (mkdir("save", 0755) != 0)
        std::abort();
    UseHeadlessKit(HeadlessConfig{});
    if (OpenGame() != 0)
        std::abort();
    std::atexit(CloseGame);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::remove_all("system.dat");
    size_t at = 7;
    for (int slot = 0; slot < 6; slot++) {
        const int length = 1 + slot < static_cast<int>(size) ? data[1 + slot] : 0xFF;
        char path[32];
        std::snprintf(path, sizeof path, "save/save_%d.dat", slot);
        std::filesystem::remove_all(path);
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
    inputsRun++;
    SetFolderClockBack(".", inputsRun);
    SetFolderClockBack("save", inputsRun);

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
    RestartHeadlessRun(config);
    for (CharacterRecord& record : slotRecords)
        record = CharacterRecord{};
    for (DateTime& date : slotDates)
        date = DateTime{};
    std::memset(boardNotes, 0, sizeof boardNotes);
    for (DateTime& date : boardNoteDates)
        date = DateTime{};
    soundEffectsOff = 0;
    musicOff = 0;
    PlayGameRun();
    return 0;
}

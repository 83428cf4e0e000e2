// The input is split at its first byte 0xFF into a parameter table and an event table (all
// of it is both when it has none). Both are loaded as a kind-0 creature's files over the
// tables of the previous input, then every scene number the parameter table names gets
// its row applied to a creature whose stats come from the input's length, and every
// command id the event table names is given to the chooser.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "frame/frame_state.h"
#include "fuzz_folder.h"
#include "kit/backend.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "rules/event_table.h"
#include "rules/follow_ups.h"
#include "rules/parameter_table.h"
#include "save/slots.h"
#include "screens/command_menu.h"
#include "script/interpreter.h"

namespace {

// Records of messages the twin may hold before it is started again.
constexpr size_t RecordLimit = 100000;
// Rows tried per input: enough to reach every row a short input can fill.
constexpr int RowsTried = 64;

bool platformOpen = false;

void OpenPlatform() {
    if (platformOpen)
        ShutdownPlatform();
    UseHeadlessKit(HeadlessConfig());
    if (InitPlatform() != 0)
        std::abort();
    platformOpen = true;
}

void ClosePlatform() {
    if (platformOpen)
        ShutdownPlatform();
    platformOpen = false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // No save folder: every row applied ends in the slot's report instead of a disk flush,
    // which would slow the target a hundredfold.
    EnterFuzzFolder({"KEMU", "KEMU/par"});
    std::atexit(ClosePlatform);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0xFF, size));
    const size_t parameterSize = split ? static_cast<size_t>(split - data) : size;
    const uint8_t* events = split ? split + 1 : data;
    const size_t eventSize = split ? size - parameterSize - 1 : size;
    WriteBytes("KEMU/par/par_pafu.csv", data, parameterSize);
    WriteBytes("KEMU/par/ev_pafu.csv", events, eventSize);

    if (!platformOpen || HeadlessRecords().size() > RecordLimit)
        OpenPlatform();
    SeedRandom(size);
    InitFrameState();
    frameState.sceneState = 3;
    InitFollowUps();
    InitPlayState();
    InitInterpreter();
    currentSlot = -1;
    LoadParameterTable();
    LoadEventTable();

    currentSlot = 0;
    const int seed = static_cast<int>(size);
    slotRecords[0] =
        CharacterRecord{1 + seed % 5,      seed % 5001, seed % 9999, seed % 3001, seed % 3001,
                        (seed * 7) % 9999, 5000,        0,           seed % 2,    seed % 2};
    for (int row = 0; row < RowsTried; row++) {
        lastSceneNumber = ParameterTable[row][0];
        pendingPointCost = row % 3 == 0 ? 400 : 0;
        ApplyParameterRow();
        frameState.endRequested = 0;
        if (levelUpKind != 0 && row % 4 == 0)
            levelUpKind = 0;
    }
    for (int row = 0; row < RowsTried; row++) {
        sceneNumber = 0;
        commandId = EventTable[row][1];
        ChooseScene();
        commandId = -1;
    }
    sceneNumber = 0;
    return 0;
}

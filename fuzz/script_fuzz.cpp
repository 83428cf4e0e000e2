// The input is a scene script file. It is loaded as scene 1 of a kind-0 creature and played
// on the headless twin for up to 2,000 frames by the play frame, drawing pass and all: the
// pointer sweeps the window, clicks come now and then, questions are answered a few frames
// after they are asked, and the run stops once the scene has ended (or the program was
// asked to end). Every 8th frame is composited; the others draw without writing pixels.
//
// Starting the twin costs far more than most scripts take to run, so it stays open from
// one input to the next; each input starts from fresh game state, silent sounds and the
// same random numbers, and gives back every picture its scene loaded. The twin keeps a
// record of every sound it played; it is started again once that record grows long.
#include <cstdint>
#include <cstdlib>

#include "app/main_loop.h"
#include "frame/frame_state.h"
#include "frame/media.h"
#include "fuzz_folder.h"
#include "kit/backend.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "save/slots.h"
#include "script/interpreter.h"
#include "script/stage.h"

namespace {

constexpr int FrameLimit = 2000;
constexpr int DrawEvery = 8;
// Records of sounds and messages the twin may hold before it is started again, and the
// most one input may add: a loop that plays effects in every frame has shown all it can
// long before its 2,000th frame.
constexpr size_t RecordLimit = 100000;
constexpr size_t InputRecordLimit = 5000;

bool platformOpen = false;

void OpenPlatform() {
    if (platformOpen)
        ShutdownPlatform();
    HeadlessConfig config;
    config.drawEvery = DrawEvery;
    UseHeadlessKit(config);
    if (InitPlatform() != 0)
        std::abort();
    CreateSharedFonts();
    LoadSoundEffects();
    platformOpen = true;
}

void ClosePlatform() {
    if (platformOpen)
        ShutdownPlatform();
    platformOpen = false;
}

void Silence() {
    for (int effect : SoundEffects)
        StopSound(effect);
    StopMusicFile();
}

void ReleaseStagePictures() {
    FreeImageTable(&stage.bgImage, 1);
    FreeImageTable(&stage.balloonImage, 1);
    FreeImageTable(&stage.whiteImage, 1);
    for (StageLayer& layer : stage.layers)
        FreeImageTable(&layer.image, 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterFuzzFolder({"PAMU", "PAMU/se", "KEMU", "KEMU/event_pafu"});
    std::atexit(ClosePlatform);
    WriteSilentSoundEffects();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteBytes("KEMU/event_pafu/ev_1.txt", data, size);

    if (!platformOpen || HeadlessRecords().size() > RecordLimit)
        OpenPlatform();
    SeedRandom(size);
    const size_t recordsBefore = HeadlessRecords().size();
    Silence();
    InitStage();
    InitInterpreter();
    frameState = FrameState{};
    frameState.sceneState = 3;
    input = InputState{};
    slotRecords[0] = CharacterRecord{};
    slotRecords[0].sex = size % 2;
    currentSlot = 0;

    sceneNumber = 1;
    int askedAt = -1;
    for (int frame = 0; frame < FrameLimit; frame++) {
        ClearFrame();
        input.mouseX = frame * 37 % 640;
        input.mouseY = frame * 23 % 480;
        input.leftClick = frame % 5 == 4;
        if (stage.questionPending == 1) {
            if (askedAt < 0)
                askedAt = frame;
            if (frame - askedAt == 3) {
                stage.answer = 1 + frame % 2;
                stage.questionPending = 0;
                askedAt = -1;
            }
        }
        RunPlayFrame();
        PresentFrame();
        WaitMs(16);
        if (sceneNumber == 0 || frameState.endRequested ||
            HeadlessRecords().size() - recordsBefore > InputRecordLimit)
            break;
    }
    ReleaseStagePictures();
    return 0;
}

// The input is a scene script file. It is loaded as scene 1 of a kind-0 creature and run
// by the interpreter on the headless twin for up to 2,000 frames, as the play frame runs
// it: clicks come now and then, questions are answered a few frames after they are asked,
// and the run stops once the scene has ended (or the program was asked to end).
//
// Starting the twin costs far more than most scripts take to run, so it stays open from
// one input to the next; each input starts from fresh game state, silent sounds and the
// same random numbers, and gives back every picture its scene loaded. The twin keeps a
// record of every sound it played; it is started again once that record grows long.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/frame_state.h"
#include "frame/media.h"
#include "frame/platform/backend.h"
#include "frame/platform/headless.h"
#include "frame/platform/kit.h"
#include "save/slots.h"
#include "script/interpreter.h"
#include "script/stage.h"

namespace {

constexpr int FrameLimit = 2000;
// Records of sounds and messages the twin may hold before it is started again, and the
// most one input may add: a loop that plays effects in every frame has shown all it can
// long before its 2,000th frame.
constexpr size_t RecordLimit = 100000;
constexpr size_t InputRecordLimit = 5000;

bool platformOpen = false;

char folder[] = "/tmp/funyamo-script-fuzz-XXXXXX";

void OpenPlatform() {
    if (platformOpen)
        ShutdownPlatform();
    UseHeadlessKit(HeadlessConfig());
    if (InitPlatform() != 0)
        std::abort();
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

void RemoveFolder() {
    const std::string command = std::string("rm -rf '") + folder + "'";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", folder);
}

void WriteBytes(const char* path, const void* bytes, size_t size) {
    FILE* f = std::fopen(path, "wb");
    if (!f || std::fwrite(bytes, 1, size, f) != size)
        std::abort();
    std::fclose(f);
}

// A WAV of 10 ms of silence, so that effects play, loop and stop on the twin.
void WriteSoundEffects() {
    unsigned char wav[44 + 441] = {'R', 'I', 'F',  'F',  36 + 185, 1,   0,    0,    'W', 'A', 'V',
                                   'E', 'f', 'm',  't',  ' ',      16,  0,    0,    0,   1,   0,
                                   1,   0,   0x44, 0xAC, 0,        0,   0x44, 0xAC, 0,   0,   1,
                                   0,   8,   0,    'd',  'a',      't', 'a',  0xB9, 1,   0,   0};
    for (int i = 0; i < SoundEffectCount; i++) {
        char path[64];
        std::snprintf(path, sizeof path, "PAMU/se/se_%d.wav", i);
        WriteBytes(path, wav, sizeof wav);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!mkdtemp(folder) || chdir(folder) != 0)
        std::abort();
    std::atexit(RemoveFolder);
    std::atexit(ClosePlatform);
    for (const char* dir : {"PAMU", "PAMU/se", "KEMU", "KEMU/event_pafu"})
        if (mkdir(dir, 0755) != 0)
            std::abort();
    WriteSoundEffects();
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
        input.leftClick = frame % 5 == 4;
        if (stage.questionPending == 1) {
            if (askedAt < 0)
                askedAt = frame;
            if (frame - askedAt == 3) {
                stage.answer = 1 + frame % 2;
                stage.questionPending = 0;
                askedAt = -1;
            }
        } else {
            RunSceneFrame();
        }
        WaitMs(16);
        if (sceneNumber == 0 || frameState.endRequested ||
            HeadlessRecords().size() - recordsBefore > InputRecordLimit)
            break;
    }
    ReleaseStagePictures();
    return 0;
}

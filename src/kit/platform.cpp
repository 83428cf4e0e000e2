// Start and end of the kit, the window settings and message pumping.
#include <csignal>
#include <cstdio>

#include "kit/backend.h"
#include "kit/base/sjis.h"
#include "kit/files.h"
#include "kit/input_journal.h"
#include "kit/kit.h"

RawInput rawInput;
KitSettings kitSettings = {"", 1};
const PlatformBackend* backend = nullptr;
volatile sig_atomic_t quitSignalled = 0;

namespace {

const PlatformBackend* chosenBackend = &windowBackend;
bool running = false;

// The system asking the program to end: an interrupt, a termination, the terminal gone
// (hang-up) or a quit key. Each ends the game as closing it from the system does, through
// the normal shutdown that saves the creature, rather than killing it unsaved.
constexpr int QuitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void OnQuitSignal(int) {
    quitSignalled = 1;
}

void CatchQuitSignals(bool on) {
    struct sigaction action = {};
    action.sa_handler = on ? OnQuitSignal : SIG_DFL;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : QuitSignals)
        sigaction(signal, &action, nullptr);
}

} // namespace

void ChooseBackend(const PlatformBackend* chosen) {
    chosenBackend = chosen;
}

int SetScreenMode(int width, int height, int colourBits, int /*refreshRate*/) {
    // The frame is always 640 by 480; other modes fall back to it.
    return width == ScreenWidth && height == ScreenHeight && colourBits == 16 ? 0 : -2;
}

int ChangeWindowMode(int windowed) {
    return windowed ? 0 : -1;
}

int SetWindowTitle(const char* caption) {
    std::snprintf(kitSettings.caption, sizeof kitSettings.caption, "%s", caption ? caption : "");
    return 0;
}

int SetRunWhenInactive(int) {
    return 0;
}

int SetLogEnabled(int) {
    return 0;
}

int IsAcceleratedDrawing() {
    return 0;
}

int SetImagesInVideoMemory(int) {
    return 0;
}

int SetUseHardwareDrawing(int) {
    return 0;
}

int SetWaitForVSync(int) {
    return 0;
}

int SetDrawTarget(int target) {
    return target == -2 ? 0 : -1;
}

int InitPlatform() {
    if (running)
        return -1;
    rawInput = RawInput{};
    rawInput.focused = 1;
    ResetInputJournal();
    backend = chosenBackend;
    quitSignalled = 0;
    CatchQuitSignals(true);
    if (backend->open(Cp932ToUtf8(kitSettings.caption).c_str()) != 0) {
        backend = nullptr;
        CatchQuitSignals(false);
        return -1;
    }
    running = true;
    ResetDrawing();
    SeedRandom(backend->randomSeed());
    OpenFontLibrary();
    NoteStartupStep("font library open");
    return 0;
}

int ShutdownPlatform() {
    if (!running)
        return 0;
    DeleteAllTextInputs();
    ReleaseAllSounds();
    CloseFontLibrary();
    ReleaseAllImages();
    ReleaseAllDataFiles();
    backend->close();
    ReleaseGameFolder();
    CatchQuitSignals(false);
    backend = nullptr;
    running = false;
    return 0;
}

int ProcessWindowMessages() {
    if (!backend)
        return -1;
    backend->pump();
    ApplyInputJournal();
    if (quitSignalled)
        rawInput.quit = 1;
    return rawInput.quit ? -1 : 0;
}

int SetCloseButtonQuits(int flag) {
    kitSettings.closeButtonQuits = flag;
    return 0;
}

int GetCloseRequest(int clear) {
    const int pending = rawInput.closeRequest;
    if (clear)
        rawInput.closeRequest = 0;
    return pending;
}

int ShowMessageBox(int ownedByGame, const char* text, const char* caption) {
    if (!backend)
        return -1;
    backend->messageBox(ownedByGame, Cp932ToUtf8(text ? text : "").c_str(),
                        Cp932ToUtf8(caption ? caption : "").c_str());
    return 0;
}

int IsGameWindowActive() {
    return rawInput.focused;
}

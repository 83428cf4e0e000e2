// Inside the kit: what differs between the window and the headless twin. Everything the
// game can observe (clicks, drawing, timing rules, text editing) is computed by the shared
// kit code from the raw events a backend writes into the input journal; a backend only
// turns its events into those, shows finished frames, keeps time and makes sound.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>

#include "kit/frame_changes.h"
#include "kit/kit.h"

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;
constexpr int KeyCount = 256;

// Raw input as the game's next poll sees it: written by the input journal, except quit,
// which the backend sets.
struct RawInput {
    int mouseX;
    int mouseY;
    int buttons; // 1 left, 2 right, 4 middle
    // Buttons pressed since the game last read them: a press and release that both fall
    // between two reads still count as one press.
    int pressLatch;
    unsigned char keys[KeyCount];
    // Keys pressed since the journal last applied events: a key pressed and released
    // within one frame is still seen down for that frame.
    unsigned char keyLatch[KeyCount];
    int focused;
    int closeRequest;
    int quit; // the program must end (window gone, system asked to quit)
};
extern RawInput rawInput;

struct PlatformBackend {
    // Opens the window (or nothing); 0 or -1. The caption is UTF-8.
    int (*open)(const char* captionUtf8);
    void (*close)();
    // Takes a 640x480 frame of 0x00RRGGBB pixels toward the display; outside changed it is
    // as it was at the last call. The kit calls it before a frame's wait, so that after the
    // wait only showing the frame remains, and again when presenting.
    void (*prepare)(const uint32_t* pixels, const FrameDamage& changed);
    // Shows the frame as prepared.
    void (*present)(const uint32_t* pixels);
    // Writes pending events into the input journal (input_journal.h).
    void (*pump)();
    // Milliseconds of a monotonic clock; sleep advances it by at least ms.
    uint32_t (*nowMs)();
    void (*sleepMs)(int ms);
    void (*localTime)(DateTime* out);
    uint64_t (*randomSeed)();
    void (*showCursor)(int flag);
    void (*inputMethod)(int on);
    // Modal box; returns once it is closed. Texts are UTF-8.
    void (*messageBox)(int ownedByGame, const char* textUtf8, const char* captionUtf8);

    // Sounds: bytes of a whole WAV file; returns a backend sound id or -1.
    int (*soundLoad)(const char* path, const unsigned char* bytes, size_t size, int voices);
    void (*soundFree)(int id);
    void (*soundPlay)(int id, int voice, int loop);
    void (*soundStop)(int id);
    int (*soundPlaying)(int id);
    void (*soundGain)(int id, double gain);

    // Music: bytes of a whole file, kept alive by the caller until musicStop.
    int (*musicPlay)(const char* path, const unsigned char* bytes, size_t size, int loop);
    void (*musicStop)();
    int (*musicPlaying)();
    void (*musicGain)(double gain);
};

extern const PlatformBackend windowBackend;
extern const PlatformBackend headlessBackend;
// The backend of the running kit; chosen before InitPlatform.
extern const PlatformBackend* backend;
// Set when the system asked the program to end (a termination, an interrupt, a hang-up or a
// quit signal) while the kit runs: the next message pump ends the game.
extern volatile sig_atomic_t quitSignalled;

// Settings taken before InitPlatform.
struct KitSettings {
    char caption[256];
    int closeButtonQuits;
};
extern KitSettings kitSettings;

// 1 from ClearFrame to PresentFrame: input that arrives then is first seen by the input
// poll of the next frame.
extern int frameOpen;

// Shared kit pieces that the backends call.
void ResetDrawing();
void ReleaseAllImages();
void ReleaseAllFonts();
int OpenFontLibrary();
void CloseFontLibrary();
void ReleaseAllSounds();
void ReleaseAllDataFiles();
void SeedRandom(uint64_t seed);
// Ends the start-up report (kit.h's NoteStartupStep) as the first frame reaches the display.
void ReportStartupSteps();
// The calendar date and time a number of seconds after start (no time zone involved).
DateTime DateTimeAfter(const DateTime& start, long long seconds);

// Text entry, fed by the input journal.
enum TextEditKey {
    EditEnter,
    EditEscape,
    EditBackspace,
    EditDelete,
    EditLeft,
    EditRight,
    EditHome,
    EditEnd
};
// Committed text (UTF-8) typed into the active field; it ends any composition.
void TextInputType(const char* utf8);
void TextInputKey(TextEditKey key);
// The input method's string being composed (UTF-8, empty when it ends). With length > 0,
// characters [start, start + length) are the clause being converted; otherwise start is
// the cursor, in characters.
void TextInputCompose(const char* utf8, int start, int length);
int TextInputActive();
// Where the active field's composition begins in the frame (x, y and a line's height),
// so that the system's candidate window opens beside it; 0 while no field is active.
int TextInputSpot(int* x, int* y, int* height);

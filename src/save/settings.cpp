#include "save/settings.h"

#include "frame/observer.h"
#include "kit/base/little_endian.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

char boardNotes[NoteCount][NoteBytes];
DateTime boardNoteDates[NoteCount];
int soundEffectsOff = 0;
int musicOff = 0;

namespace {

const char SettingsName[] = "system.dat";
// The marker, then per note its text, its date and both switches.
constexpr int SettingsFileBytes = 4 + NoteCount * (NoteBytes + 6 * 4 + 4 + 4);

// The settings file as the disk spells it (a player may have made it "SYSTEM.DAT"); anything
// else of that name, such as a folder, does not count, and the game's own name is used.
void SettingsPath(char* out, int size) {
    struct stat st;
    if (FindPlainPath(SettingsName, out, size) && stat(out, &st) == 0 && S_ISREG(st.st_mode))
        return;
    std::snprintf(out, static_cast<size_t>(size), "%s", SettingsName);
}

// Reads a little-endian 32-bit value; a value past the end of the file keeps its old value.
void ReadInt(FILE* f, int* value) {
    unsigned char b[4];
    if (std::fread(b, 1, 4, f) == 4)
        *value = static_cast<int>(ReadLe32(b));
}

// Puts a little-endian 32-bit value at *at and moves past it.
void PutInt(unsigned char* bytes, size_t* at, int value) {
    PutLe32(bytes + *at, static_cast<uint32_t>(value));
    *at += 4;
}

void ReadDate(FILE* f, DateTime* d) {
    for (int* field : {&d->year, &d->month, &d->day, &d->hour, &d->minute, &d->second})
        ReadInt(f, field);
}

} // namespace

int ReadSettings() {
    char path[1000];
    SettingsPath(path, sizeof path);
    struct stat st;
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return 0;
    int marker = 0;
    ReadInt(f, &marker);
    for (int i = 0; i < NoteCount; i++) {
        for (int b = 0; b < NoteBytes; b++) {
            const int c = std::fgetc(f);
            if (c != EOF)
                boardNotes[i][b] = static_cast<char>(c);
        }
        ReadDate(f, &boardNoteDates[i]);
        ReadInt(f, &soundEffectsOff);
        ReadInt(f, &musicOff);
        // Whoever draws a note reads it up to its zero byte, which a damaged file may lack.
        boardNotes[i][NoteBytes - 1] = 0;
    }
    std::fclose(f);
    return 1;
}

void WriteSettings() {
    unsigned char bytes[SettingsFileBytes];
    size_t at = 0;
    PutInt(bytes, &at, 1);
    for (int i = 0; i < NoteCount; i++) {
        std::memcpy(bytes + at, boardNotes[i], NoteBytes);
        at += NoteBytes;
        const DateTime& d = boardNoteDates[i];
        for (int field : {d.year, d.month, d.day, d.hour, d.minute, d.second})
            PutInt(bytes, &at, field);
        PutInt(bytes, &at, soundEffectsOff);
        PutInt(bytes, &at, musicOff);
    }
    // Written beside the old file and renamed over it, so a crash mid-write loses nothing; a
    // write that fails is not reported and leaves the old file as it was.
    char path[1000];
    SettingsPath(path, sizeof path);
    if (ReplacePlainFile(path, bytes, sizeof bytes) == 1 && gameObserver.settingsWritten)
        gameObserver.settingsWritten();
}

#include "save/settings.h"

#include "frame/observer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>

char boardNotes[NoteCount][NoteBytes];
DateTime boardNoteDates[NoteCount];
int soundEffectsOff = 0;
int musicOff = 0;

namespace {

const char SettingsName[] = "system.dat";
const char SettingsTempPath[] = "system.dat.tmp";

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
        *value =
            static_cast<int>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<unsigned>(b[3]) << 24);
}

void WriteInt(FILE* f, int value) {
    const unsigned v = static_cast<unsigned>(value);
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16),
                                static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

void ReadDate(FILE* f, DateTime* d) {
    for (int* field : {&d->year, &d->month, &d->day, &d->hour, &d->minute, &d->second})
        ReadInt(f, field);
}

void WriteDate(FILE* f, const DateTime& d) {
    for (int field : {d.year, d.month, d.day, d.hour, d.minute, d.second})
        WriteInt(f, field);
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
    // Written beside the old file and renamed over it, so a crash mid-write loses nothing.
    char path[1000];
    SettingsPath(path, sizeof path);
    FILE* f = std::fopen(SettingsTempPath, "wb");
    if (!f)
        return;
    WriteInt(f, 1);
    for (int i = 0; i < NoteCount; i++) {
        std::fwrite(boardNotes[i], 1, NoteBytes, f);
        WriteDate(f, boardNoteDates[i]);
        WriteInt(f, soundEffectsOff);
        WriteInt(f, musicOff);
    }
    const bool written = !std::ferror(f) && std::fflush(f) == 0 && fsync(fileno(f)) == 0;
    if (std::fclose(f) == 0 && written && std::rename(SettingsTempPath, path) == 0) {
        if (gameObserver.settingsWritten)
            gameObserver.settingsWritten();
        return;
    }
    std::remove(SettingsTempPath);
}

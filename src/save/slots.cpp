#include "save/slots.h"

#include <unistd.h>

#include <cstdio>
#include <initializer_list>

#include "frame/error_texts.h"
#include "frame/frame_state.h"
#include "frame/observer.h"

CharacterRecord slotRecords[SlotCount];
DateTime slotDates[SlotCount];
int currentSlot = -1;

namespace {

// The file order of the fields: the kind first, then the date, then the rest.
void FileFields(CharacterRecord& r, DateTime& d, int* fields[16]) {
    int* order[16] = {&r.kind,         &d.year,      &d.month,      &d.day,
                      &d.hour,         &d.minute,    &d.second,     &r.level,
                      &r.hp,           &r.points,    &r.blackMarks, &r.whiteMarks,
                      &r.hiddenPoints, &r.alignment, &r.outdoors,   &r.sex};
    for (int i = 0; i < 16; i++)
        fields[i] = order[i];
}

// Where slot file `slot` lives: the save folder and the file as the disk spells them, for
// a player who made them with other letter cases, or the game's own names for what does not
// exist yet. The temporary file of a write sits beside it.
void SlotPath(char* out, size_t size, int slot, const char* suffix) {
    char gamePath[100];
    std::snprintf(gamePath, sizeof gamePath, "save/save_%d.dat", slot);
    // Sized so that the folder, the file name and the suffix always fit in out.
    char found[960];
    if (!FindPlainPath(gamePath, found, sizeof found)) {
        char folder[900];
        if (!FindPlainPath("save", folder, sizeof folder))
            std::snprintf(folder, sizeof folder, "save");
        std::snprintf(found, sizeof found, "%s/save_%d.dat", folder, slot);
    }
    std::snprintf(out, size, "%s%s", found, suffix);
}

} // namespace

int CurrentKind() {
    if (currentSlot < 0 || currentSlot >= SlotCount)
        return 0;
    const int kind = slotRecords[currentSlot].kind;
    return kind >= 0 && kind <= 2 ? kind : 0;
}

void ReadAllSlots() {
    for (int slot = 0; slot < SlotCount; slot++) {
        char path[1000];
        SlotPath(path, sizeof path, slot, "");
        FILE* f = std::fopen(path, "rb");
        if (!f) {
            slotRecords[slot].kind = -1;
            continue;
        }
        int* fields[16];
        FileFields(slotRecords[slot], slotDates[slot], fields);
        for (int* field : fields) {
            unsigned char b[4];
            if (std::fread(b, 1, 4, f) != 4)
                break;
            *field =
                static_cast<int>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<unsigned>(b[3]) << 24);
        }
        std::fclose(f);
    }
}

int WriteCurrentSlotTemp() {
    GetLocalDateTime(&slotDates[currentSlot]);
    char tempPath[1000];
    SlotPath(tempPath, sizeof tempPath, currentSlot, ".tmp");
    FILE* f = std::fopen(tempPath, "wb");
    if (!f)
        return -1;
    int* fields[16];
    FileFields(slotRecords[currentSlot], slotDates[currentSlot], fields);
    bool written = true;
    for (int* field : fields) {
        const unsigned v = static_cast<unsigned>(*field);
        const unsigned char b[4] = {
            static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
            static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        written = written && std::fwrite(b, 1, 4, f) == 4;
    }
    written = written && std::fflush(f) == 0 && fsync(fileno(f)) == 0;
    written = std::fclose(f) == 0 && written;
    if (!written)
        std::remove(tempPath);
    return written ? 1 : 0;
}

void WriteCurrentSlot() {
    if (currentSlot < 0 || currentSlot >= SlotCount) {
        ShowMessageBox(0, "save error", ErrorCaption);
        return;
    }
    // The new file is written beside the old one and renamed over it, so a crash in the
    // middle of a write never destroys the creature.
    char path[1000], tempPath[1000];
    SlotPath(path, sizeof path, currentSlot, "");
    SlotPath(tempPath, sizeof tempPath, currentSlot, ".tmp");
    const int written = WriteCurrentSlotTemp();
    if (written < 0) {
        // "saveフォルダがありません"
        ShowMessageBox(
            1, "save\x83t\x83H\x83\x8B\x83_\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1",
            ErrorCaption);
        frameState.endRequested = 1;
        return;
    }
    // A write that failed half way leaves the old file as it was.
    if (written == 0 || std::rename(tempPath, path) != 0) {
        std::remove(tempPath);
        return;
    }
    if (gameObserver.slotWritten)
        gameObserver.slotWritten(currentSlot);
}

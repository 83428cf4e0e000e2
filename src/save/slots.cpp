#include "save/slots.h"

#include <cstdio>
#include <initializer_list>

#include "frame/error_texts.h"
#include "frame/frame_state.h"
#include "frame/observer.h"
#include "kit/base/little_endian.h"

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
// exist yet.
void SlotPath(char* out, int size, int slot) {
    char gamePath[100];
    std::snprintf(gamePath, sizeof gamePath, "save/save_%d.dat", slot);
    if (FindPlainPath(gamePath, out, size))
        return;
    // Sized so that the folder and the file name always fit in out.
    char folder[900];
    if (!FindPlainPath("save", folder, sizeof folder))
        std::snprintf(folder, sizeof folder, "save");
    std::snprintf(out, static_cast<size_t>(size), "%s/save_%d.dat", folder, slot);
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
        SlotPath(path, sizeof path, slot);
        FILE* f = std::fopen(path, "rb");
        if (!f) {
            slotRecords[slot].kind = -1;
            continue;
        }
        int* fields[16];
        FileFields(slotRecords[slot], slotDates[slot], fields);
        for (int* field : fields) {
            unsigned char b[4];
            if (std::fread(b, 1, 4, f) != 4) {
                // A file too short to say whose it is (a folder reads as none) holds nobody.
                if (field == &slotRecords[slot].kind)
                    slotRecords[slot].kind = -1;
                break;
            }
            *field = static_cast<int>(ReadLe32(b));
        }
        std::fclose(f);
    }
}

void WriteCurrentSlot() {
    if (currentSlot < 0 || currentSlot >= SlotCount) {
        ShowMessageBox(0, "save error", ErrorCaption);
        return;
    }
    GetLocalDateTime(&slotDates[currentSlot]);
    int* fields[16];
    FileFields(slotRecords[currentSlot], slotDates[currentSlot], fields);
    unsigned char bytes[64];
    for (int i = 0; i < 16; i++)
        PutLe32(bytes + 4 * i, static_cast<uint32_t>(*fields[i]));
    // The new file is written beside the old one and renamed over it, so a crash in the
    // middle of a write never destroys the creature. A save that does not reach the disk
    // (no folder, a full disk, a folder in the file's place) is reported as the missing
    // folder is, and the game ends with the old file whole.
    char path[1000];
    SlotPath(path, sizeof path, currentSlot);
    if (ReplacePlainFile(path, bytes, sizeof bytes) != 1) {
        // "saveフォルダがありません"
        ShowMessageBox(
            1, "save\x83t\x83H\x83\x8B\x83_\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1",
            ErrorCaption);
        frameState.endRequested = 1;
        return;
    }
    if (gameObserver.slotWritten)
        gameObserver.slotWritten(currentSlot);
}

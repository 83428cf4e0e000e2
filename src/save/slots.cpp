#include "save/slots.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

namespace {

// Up to `size` bytes of the slot file at path; -1 when there is no regular file there. It is
// opened without waiting, so that a pipe or a device in a slot's place is refused rather
// than waited on for good.
int ReadSlotBytes(const char* path, unsigned char* out, int size) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    int done = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? 0 : -1;
    while (done >= 0 && done < size) {
        const ssize_t n = read(fd, out + done, static_cast<size_t>(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<int>(n);
    }
    close(fd);
    return done;
}

} // namespace

void ReadAllSlots() {
    for (int slot = 0; slot < SlotCount; slot++) {
        char path[1000];
        SlotPath(path, sizeof path, slot);
        unsigned char bytes[64];
        const int length = ReadSlotBytes(path, bytes, sizeof bytes);
        int* fields[16];
        FileFields(slotRecords[slot], slotDates[slot], fields);
        // A file too short to say whose it is (a folder or a pipe reads as none) holds
        // nobody; the fields past the end of a short one keep their values.
        if (length < 4)
            slotRecords[slot].kind = -1;
        for (int i = 0; i < 16 && 4 * i + 4 <= length; i++)
            *fields[i] = static_cast<int>(ReadLe32(bytes + 4 * i));
    }
}

void WriteCurrentSlot() {
    if (currentSlot < 0 || currentSlot >= SlotCount) {
        std::fprintf(stderr, "funyamo: save error: no creature is being played\n");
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
    // folder is, and the game ends with the old file whole; the real reason and the file
    // are told on standard error.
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

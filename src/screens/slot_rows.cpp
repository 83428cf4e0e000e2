/*
 * Formats a save slot's summary line and draws it in the slot list. An empty slot (kind -1) shows
 * a fixed invitation with no DELETE mark.
 */
#include "screens/slot_rows.h"

#include <cstdio>

#include "frame/media.h"
#include "kit/kit.h"
#include "save/slots.h"

void SlotRowText(int slot, char* out, int size) {
    // With size 0 or less nothing is written; for an out-of-range slot the output is left as an
    // empty string.
    if (size <= 0)
        return;
    out[0] = 0;
    if (slot < 0 || slot >= SlotCount)
        return;
    const CharacterRecord& r = slotRecords[slot];
    char sex[100];
    // A sex other than 0 or 1, or a kind outside 0 to 2, prints "error" in its place.
    std::snprintf(sex, sizeof sex, "%s", r.sex == 0 ? "male " : r.sex == 1 ? "famle" : "error");
    // "みるふぇ", " ぽぷる", " ぬいる"
    const char* names[3] = {"\x82\xDD\x82\xE9\x82\xD3\x82\xA5", "\x20\x82\xDB\x82\xD5\x82\xE9",
                            "\x20\x82\xCA\x82\xA2\x82\xE9"};
    char name[100];
    std::snprintf(name, sizeof name, "%s", r.kind >= 0 && r.kind <= 2 ? names[r.kind] : "error");
    const DateTime& d = slotDates[slot];
    // "No.%d %s LV%d　%s　　%d年%d月%d日%d時%d分%d秒"
    std::snprintf(out, static_cast<size_t>(size),
                  "No.%d %s LV%d\x81\x40%s\x81\x40\x81\x40%d\x94\x4E%d\x8C\x8E%d\x93\xFA%d\x8E\x9E"
                  "%d\x95\xAA%d\x95\x62",
                  slot + 1, sex, r.level, name, d.year, d.month, d.day, d.hour, d.minute, d.second);
}

void DrawSlotRow(int slot) {
    if (slot < 0 || slot >= SlotCount)
        return;
    const int y = SlotRowY(slot);
    const int white = MakeColor(255, 255, 255);
    const CharacterRecord& r = slotRecords[slot];
    // Kind -1 marks an empty slot, which shows the invitation line instead of the details.
    if (r.kind == -1) {
        // "ふにゃもしていってね"
        DrawTextWithFont(10, y,
                         "\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x82\xB5\x82\xC4\x82\xA2\x82\xC1\x82\xC4"
                         "\x82\xCB",
                         white, Font14, 0, 0);
        return;
    }
    // The 1000-byte buffer is passed to SlotRowText with its size, so a longer line is cut rather
    // than overflowing.
    char text[1000];
    SlotRowText(slot, text, sizeof text);
    DrawTextWithFont(10, y, text, white, Font14, 0, 0);
    DrawTextWithFont(550, y, "DELETE", MakeColor(255, 0, 0), Font16, 0, 0);
}

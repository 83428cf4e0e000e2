#include "screens/status_panel.h"

#include <cstdio>

#include "frame/media.h"
#include "frame/play_state.h"
#include "kit/kit.h"
#include "save/slots.h"

namespace {

// The title line by kind.
const char* const titleFormats[3] = {
    "LV%d\x81@ \x83~\x83\x8B\x83t\x83\x46", // LV%d　 ミルフェ
    "LV%d\x81@ \x82\xDB\x82\xD5\x82\xE9",   // LV%d　 ぽぷる
    "LV%d\x81@ \x82\xCA\x82\xA2\x82\xE9",   // LV%d　 ぬいる
};

// Health above `fine` is " 元気", above `normal` " 普通", otherwise " 疲労"; by level 1 to 5.
struct ConditionRow {
    int fine, normal;
};
const ConditionRow conditionRows[5] = {
    {140, 40}, {350, 100}, {700, 200}, {1400, 400}, {3500, 1000},
};

// Where each stats value's change mark sits, in the order of the stats block.
struct MarkPlace {
    int x, y;
};
const MarkPlace markPlaces[7] = {
    {50, 20},  // level
    {0, 50},   // hp
    {0, 80},   // points
    {50, 80},  // blackMarks
    {50, 50},  // whiteMarks
    {100, 50}, // hiddenPoints
    {100, 80}, // alignment
};

const char* ConditionWord(int level, int hp) {
    const ConditionRow& row = conditionRows[level - 1];
    if (hp > row.fine)
        return " \x8C\xB3\x8B"
               "C"; //  元気
    if (hp > row.normal)
        return " \x95\x81\x92\xCA"; //  普通
    return " \x94\xE6\x98J";        //  疲労
}

// 9000 when the white marks lead by more than 30 << (level - 1), 1000 when the black marks
// do, else 5000. A level past 5 (an edited slot) shifts on; only where the shift of a 32-bit
// value would mean nothing (a level below 1 or above 31) the nearest such level is used.
int Alignment(const CharacterRecord& record) {
    const int level = record.level < 1 ? 1 : record.level > 31 ? 31 : record.level;
    const long long threshold = 30LL << (level - 1);
    const long long lead = static_cast<long long>(record.whiteMarks) - record.blackMarks;
    if (lead > threshold)
        return 9000;
    if (-lead > threshold)
        return 1000;
    return 5000;
}

const char* AlignmentWord(int alignment) {
    if (alignment > 7000)
        return " \x83\x8D\x83"
               "E"; //  ロウ
    if (alignment > 3000)
        return "\x82\xCF\x82\xF1\x82\xD2"; // ぱんぴ
    return "\x83J\x83I\x83X";              // カオス
}

void DrawValue(int x, int y, int font, const char* format, int value) {
    char text[50];
    std::snprintf(text, sizeof text, format, value);
    DrawTextWithFont(x, y, text, MakeColor(0, 0, 0), font, 0, 0);
}

// The marks fade in and out once: opacity 4, 8 ... 252, then 254, 250 ... 2, over 127
// drawn frames, after which they are gone.
void DrawChangeMarks() {
    const int timer = statChangeTimer;
    if (timer != 0) {
        SetBlendMode(1, timer - 2 * (timer / 255) * (timer % 255));
        statChangeTimer += 4;
    }
    for (int i = 0; i < 7; i++) {
        if (statChangeMarks[i] == 1)
            DrawImage(markPlaces[i].x, markPlaces[i].y, MarkImages[1], 1);
        else if (statChangeMarks[i] == -1)
            DrawImage(markPlaces[i].x, markPlaces[i].y, MarkImages[2], 1);
    }
    if (timer == 0)
        return;
    SetBlendMode(0, 0);
    if (statChangeTimer >= 510)
        ClearStatChanges();
}

} // namespace

void DrawStatusPanel() {
    if (currentSlot < 0 || currentSlot >= SlotCount)
        return;
    CharacterRecord& record = slotRecords[currentSlot];
    const int black = MakeColor(0, 0, 0);
    if (record.kind >= 0 && record.kind <= 2)
        DrawValue(15, 20, Font16, titleFormats[record.kind], record.level);
    DrawValue(10, 50, Font12, "HP%d", record.hp);
    DrawValue(10, 80, Font12, "NP%d", record.points);
    DrawValue(60, 50, Font12, "\x81\x9D%d", record.whiteMarks); // ◎%d
    DrawValue(60, 80, Font12, "\x81\x9C%d", record.blackMarks); // ●%d
    if (record.level >= 1 && record.level <= 5)
        DrawTextWithFont(110, 50, ConditionWord(record.level, record.hp), black, Font12, 0, 0);
    record.alignment = Alignment(record);
    DrawTextWithFont(110, 80, AlignmentWord(record.alignment), black, Font12, 0, 0);
    DrawChangeMarks();
}

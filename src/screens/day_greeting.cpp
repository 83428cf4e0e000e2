#include "screens/day_greeting.h"

#include "chara/sprite_sets.h"
#include "frame/error_texts.h"
#include "frame/scene_numbers.h"
#include "kit/kit.h"
#include "save/settings.h"
#include "screens/blackboard.h"
#include "script/interpreter.h"

namespace {

// Special days of the year and the offset of their greeting scene from 940.
struct SpecialDay {
    int month, day;
    int offset;
};
const SpecialDay SpecialDays[] = {
    {1, 1, 3},   {1, 2, 4},    {2, 3, 5},    {2, 11, 6},   {2, 14, 7},   {3, 3, 8},
    {3, 14, 9},  {3, 20, 10},  {4, 1, 11},   {5, 5, 12},   {5, 11, 13},  {6, 15, 14},
    {7, 7, 15},  {7, 21, 16},  {8, 15, 17},  {9, 15, 18},  {9, 23, 19},  {10, 31, 20},
    {11, 3, 21}, {11, 15, 22}, {11, 23, 23}, {12, 24, 24}, {12, 25, 25}, {12, 31, 26},
};

// One of the special days' scenes, or one of the three everyday scenes at random.
int GreetingOffset() {
    DateTime today;
    GetLocalDateTime(&today);
    for (const SpecialDay& d : SpecialDays)
        if (d.month == today.month && d.day == today.day)
            return d.offset;
    return RandomUpTo(2);
}

// A note dated today, looked for from a random note on so that each of several such notes
// has its chance; -1 for none.
int NoteDueToday() {
    DateTime today;
    GetLocalDateTime(&today);
    const int start = RandomUpTo(9);
    if (start < 0 || start >= NoteCount) {
        ShowMessageBox(1, "RAND ERROR", ErrorCaption);
        return -1;
    }
    for (int k = 1; k <= NoteCount; k++) {
        const int i = (start + k) % NoteCount;
        const DateTime& d = boardNoteDates[i];
        if (d.year == today.year && d.month == today.month && d.day == today.day)
            return i;
    }
    return -1;
}

} // namespace

int DayGreetingStep(int step) {
    switch (step) {
    case 0:
        sceneNumber = DayGreetingScene + GreetingOffset();
        return 1;
    case 1: {
        if (sceneNumber != 0)
            return 0;
        const int note = NoteDueToday();
        if (note < 0)
            return 3;
        boardPage = note;
        sceneNumber = NoteReminderScene;
        return 1;
    }
    case 2:
        if (sceneNumber != 0)
            return 0;
        TakeOutBlackboard();
        return 3;
    default:
        ShowMessageBox(1, "ALARM ERROR", ErrorCaption);
        return 0;
    }
}

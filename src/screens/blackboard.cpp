#include "screens/blackboard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frame/frame_state.h"
#include "frame/media.h"
#include "frame/overlays.h"
#include "frame/scene_states.h"
#include "frame/sound_effects.h"
#include "save/settings.h"
#include "save/slots.h"
#include "screens/button.h"
#include "script/interpreter.h"
#include "script/layer_roles.h"
#include "script/stage.h"

int boardPage = 0;
int noteEntryOpen = 0;
int noteEntryField = 0;
int datePickerStep = 0;
int pickedMonth = 1;
DateTime pickerToday = {};
int boardOverlayImage = 0;

void InitBlackboard() {
    boardPage = noteEntryOpen = noteEntryField = datePickerStep = 0;
    pickedMonth = 1;
    pickerToday = {};
    boardOverlayImage = 0;
}

namespace {

// A board line holds 20 bytes; its last character may stick out by one byte.
constexpr int LineBytes = 20;
constexpr int BoardLineCount = 5;
constexpr int PickerCell = 40;
constexpr int PickerColumns = 6;

int BoardColour() {
    return MakeColor(175, 175, 200);
}

// The lead bytes of double-byte characters as the board counts them.
bool DoubleByteLead(char c) {
    const unsigned char b = static_cast<unsigned char>(c);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF);
}

// The end of the board line that starts at `start` in text of `length` bytes: 20 bytes
// on, or 21 when the twentieth starts a double-byte character, never past the text.
int LineEnd(const char* text, int length, int start) {
    int end = start;
    while (end - start < LineBytes && end < length)
        end += DoubleByteLead(text[end]) ? 2 : 1;
    return std::min(end, length);
}

// The board's small texts go through 10-byte buffers; a damaged settings file's huge
// numbers are cut short there.
struct SmallText {
    char text[10];
};
SmallText Formatted(const char* format, int value) {
    SmallText t;
    if (std::snprintf(t.text, sizeof t.text, format, value) < 0)
        t.text[0] = 0;
    return t;
}

void DrawBoardText(int x, int y, const char* text) {
    DrawTextWithFont(x, y, text, BoardColour(), Font14, 0, 0);
}

// Bytes [start, end) of text drawn as one line.
void DrawNoteLine(int x, int y, const char* text, int start, int end) {
    char line[LineBytes + 2] = {};
    const int count = std::min({end - start, LineBytes + 1, NoteBytes - start});
    if (start >= 0 && count > 0)
        std::memcpy(line, text + start, static_cast<size_t>(count));
    DrawBoardText(x, y, line);
}

void SetOverlayImage(const char* path) {
    FreeImage(boardOverlayImage);
    boardOverlayImage = LoadImageFile(path);
}

void DayPicture(int year, int month) {
    const int days = DaysInMonth(year, month);
    SetOverlayImage(DayPickerPictures[days >= 28 && days <= 30 ? days - 28 : 3]);
}

// The same controls as the circle buttons: none while a question, the options menu or an
// overlay is open, while a scene runs, or before play has started.
bool BoardButtonsActive() {
    return !stage.questionPending && !optionsOpen && !boardOverlayOpen && sceneNumber == 0 &&
           frameState.sceneState >= PlayState;
}

bool Clicked(int left, int top, int right, int bottom, int tag) {
    return ButtonBehavior({left, top, right, bottom, tag}).clicked;
}

void BoardButtons(int bx, int by) {
    const int tag = CurrentKind() == 0 ? 1 : 0;
    if (Clicked(bx + 83, by + 176, bx + 103, by + 198, tag)) {
        boardPage = boardPage == 0 ? NoteCount - 1 : boardPage - 1;
        PlaySoundEffect(PageSound);
    }
    if (Clicked(bx + 151, by + 176, bx + 171, by + 198, tag)) {
        boardPage = boardPage == NoteCount - 1 ? 0 : boardPage + 1;
        PlaySoundEffect(PageSound);
    }
    char* note = boardNotes[boardPage];
    if (Clicked(bx + 13, by + 174, bx + 79, by + 199, tag)) {
        PlaySoundEffect(EraseNoteSound);
        std::memset(note, 0, NoteBytes);
        boardNoteDates[boardPage].year = 0;
        WriteSettings();
    }
    if (Clicked(bx + 85, by + 200, bx + 167, by + 224, tag)) {
        PlaySoundEffect(PopUpSound);
        SetOverlayImage(NoteEntryPicture);
        noteEntryField = CreateTextInput(NoteBytes - 1, 0, 0, 0);
        ActivateTextInput(noteEntryField);
        boardOverlayOpen = 1;
        noteEntryOpen = 1;
    }
    if (note[0] != 0 && Clicked(bx + 218, by + 55, bx + 245, by + 195, tag)) {
        PlaySoundEffect(PopUpSound);
        SetOverlayImage(MonthPickerPicture);
        boardOverlayOpen = 1;
        datePickerStep = 1;
    }
}

void DrawDate(int bx, int by, const DateTime& date) {
    static const char* const weekdays[7] = {
        "(\x93\xFA)", "(\x8C\x8E)", "(\x89\xCE)", "(\x90\x85)",
        "(\x96\xD8)", "(\x8B\xE0)", "(\x93y)"}; // (日) (月) (火) (水) (木) (金) (土)
    DrawTextWithFont(bx + 100, by + 60, Formatted("%d\x94N", date.year).text, BoardColour(), Font16,
                     0, 0); // %d年
    DrawBoardText(date.month >= 1 && date.month <= 9 ? bx + 227 : bx + 223, by + 58,
                  Formatted("%d", date.month).text);
    DrawBoardText(date.day >= 1 && date.day <= 9 ? bx + 227 : bx + 223, by + 88,
                  Formatted("%d", date.day).text);
    DrawBoardText(bx + 216, by + 120, weekdays[NoteWeekday(date.year, date.month, date.day)]);
}

void DrawPageLabel(int bx, int by) {
    const int number = boardPage + 1;
    if (number == 9) {
        DrawBoardText(bx + 103, by + 180, "- \x87H -"); // - ⑨ -
        return;
    }
    DrawBoardText(number <= 8 ? bx + 107 : bx + 103, by + 180, Formatted("- %d -", number).text);
}

// Four lines of 20 bytes and the rest, at most 21 bytes, on a fifth. The walk goes over all
// 100 bytes of the note, not only up to its zero byte; a line past the text draws nothing
// unless bytes were left behind it.
void DrawNote(int bx, int by) {
    const char* note = boardNotes[boardPage];
    const int length = NoteBytes - 1;
    int start = 0;
    for (int line = 0; line < BoardLineCount - 1; line++) {
        const int end = LineEnd(note, length, start);
        DrawNoteLine(bx + 50, by + 80 + 19 * line, note, start, end);
        start = end;
    }
    DrawNoteLine(bx + 50, by + 156, note, start, std::min(length, start + LineBytes + 1));
}

void PickMonth() {
    for (int i = 0; i < 12; i++) {
        const int c = i % PickerColumns, r = i / PickerColumns;
        if (!Clicked(200 + PickerCell * c, 205 + PickerCell * r, 240 + PickerCell * c,
                     245 + PickerCell * r, 0))
            continue;
        GetLocalDateTime(&pickerToday);
        const int month = i + 1;
        if (pickerToday.month > month)
            pickerToday.year += 1;
        DayPicture(pickerToday.year, month);
        PlaySoundEffect(PopUpSound);
        datePickerStep = 2;
        pickedMonth = month;
        return;
    }
}

// The chosen date is today or the next date with that month and day.
void PickDay() {
    const int days = DaysInMonth(pickerToday.year, pickedMonth);
    for (int i = 0; i < days; i++) {
        const int c = i % PickerColumns, r = i / PickerColumns;
        if (!Clicked(200 + PickerCell * c, 155 + PickerCell * r, 240 + PickerCell * c,
                     195 + PickerCell * r, 0))
            continue;
        const int day = i + 1;
        const bool passed = pickedMonth == pickerToday.month && day < pickerToday.day;
        boardNoteDates[boardPage] =
            DateTime{pickerToday.year + (passed ? 1 : 0), pickedMonth, day, 0, 0, 0};
        PlaySoundEffect(ConfirmSound);
        boardOverlayOpen = 0;
        datePickerStep = 0;
        WriteSettings();
        return;
    }
}

} // namespace

int DaysInMonth(int year, int month) {
    switch (month) {
    case 2:
        return year % 4 == 0 ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

int NoteWeekday(int year, int month, int day) {
    // Wide arithmetic and a non-negative remainder keep a damaged settings file's dates
    // inside the week.
    long long y = year, m = month;
    if (m < 3) {
        y -= 1;
        m += 12;
    }
    const long long w = ((m + 1) * 306 / 10 + day + y / 400 + 365 * y - y / 100 - 428 + y / 4) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
}

void DrawBoard() {
    const int bx = stage.layers[BoardLayer].x, by = stage.layers[BoardLayer].y;
    if (BoardButtonsActive())
        BoardButtons(bx, by);
    const DateTime& date = boardNoteDates[boardPage];
    if (date.year != 0)
        DrawDate(bx, by, date);
    DrawPageLabel(bx, by);
    DrawNote(bx, by);
}

void DrawBoardOverlay() {
    SetBlendMode(1, 128);
    if (!stage.questionPending)
        DrawImage(0, 0, MenuImages[0], 1);
    SetBlendMode(0, 0);
    if (datePickerStep == 1) {
        DrawImage(200, 175, boardOverlayImage, 1);
        if (!stage.questionPending)
            PickMonth();
    } else if (datePickerStep == 2) {
        DrawImage(200, 125, boardOverlayImage, 1);
        if (!stage.questionPending)
            PickDay();
    }
    if (noteEntryOpen == 1 && boardOverlayImage != 0)
        DrawImage(20, 225, boardOverlayImage, 1);
}

void RunNoteEntry() {
    char typed[NoteBytes] = {};
    DrawImeModeName(640, 480);
    GetTextInputString(typed, noteEntryField);
    // A red mark after every full line, where the board will break the note.
    const int length = static_cast<int>(strnlen(typed, NoteBytes - 1));
    int walked = 0;
    for (int k = 1; k <= BoardLineCount; k++) {
        walked = LineEnd(typed, length, walked);
        if (length < LineBytes * k)
            continue;
        const int x = 27 + MeasureTextWidth(typed, walked);
        DrawLine(x, 231, x, 249, MakeColor(255, 0, 0), 1);
    }
    DrawTextInput(27, 235, noteEntryField);
    // The field allows no cancel, so anything but "still editing" is Enter.
    if (PollTextInput(noteEntryField) == 0)
        return;
    PlaySoundEffect(PutAwaySound);
    if (typed[0] != 0) {
        std::memset(boardNotes[boardPage], 0, NoteBytes);
        std::memcpy(boardNotes[boardPage], typed, static_cast<size_t>(length));
    }
    boardOverlayOpen = 0;
    noteEntryOpen = 0;
    DeleteTextInput(noteEntryField);
    WriteSettings();
}

void CloseBoardOverlay() {
    if (noteEntryOpen) {
        DeleteTextInput(noteEntryField);
        noteEntryOpen = 0;
    }
    datePickerStep = 0;
    boardOverlayOpen = 0;
    PlaySoundEffect(PutAwaySound);
}

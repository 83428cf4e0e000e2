// The blackboard of the room view: ten note pages on layer 21, the note entry and the
// two-step date picker drawn over the stage. The notes and their dates live in the
// settings file (save/settings.h), which is rewritten after every change made here.
#pragma once

#include "kit/kit.h"
#include "script/stage.h" // boardOverlayOpen among the show toggles

// The page shown, 0 to 9.
extern int boardPage;
// 1 while the note entry is open; its text field is noteEntryField.
extern int noteEntryOpen;
extern int noteEntryField;
// 0 closed, 1 choosing the month, 2 choosing the day of pickedMonth.
extern int datePickerStep;
extern int pickedMonth;
// Today when the month was chosen, its year moved on by one when that month has passed.
extern DateTime pickerToday;
// The picture of the open overlay (note entry, month or day table).
extern int boardOverlayImage;

// The overlays: the day pickers of months of 28 to 31 days, the note entry strip and the
// month picker.
constexpr const char* DayPickerPictures[4] = {
    "PAMU\\others\\day_28.png", "PAMU\\others\\day_29.png", "PAMU\\others\\day_30.png",
    "PAMU\\others\\day_31.png"};
constexpr const char* NoteEntryPicture = "PAMU\\others\\string_if.png";
constexpr const char* MonthPickerPicture = "PAMU\\others\\month.png";

// The board as the game starts: first page, no entry or picker open, no overlay picture.
void InitBlackboard();

// The board's buttons (while the room view's controls take clicks) and its date, page and
// note texts. Called while the board is out, after the circle buttons.
void DrawBoard();
// The darkening, the date picker and the note entry picture, while an overlay is open.
void DrawBoardOverlay();
// The typed text, its line-break marks and the input method's mode name; Enter stores a
// non-empty text on the page. Called after the main screen while the entry is open.
void RunNoteEntry();
// A right click while an overlay is open: drops what was typed or the half-chosen date.
void CloseBoardOverlay();
// 0 (Sunday) to 6 (Saturday).
int NoteWeekday(int year, int month, int day);
// 28 or 29 for February (29 when the year is divisible by 4), else 30 or 31.
int DaysInMonth(int year, int month);

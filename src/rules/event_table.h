// The event table: which scene answers a command id, and the numbering of command ids and
// of the scenes the program starts by number.
#pragma once

#include "frame/play_state.h" // commandId

struct CharacterRecord;

constexpr int EventRows = 2000;
constexpr int EventColumns = 17;

// Column 0 the scene, 1 the command id, 2 to 11 the lowest and highest level, blackMarks,
// whiteMarks, hiddenPoints and alignment, 12 the base weight, 13 to 16 the weight
// coefficients of blackMarks, whiteMarks, hiddenPoints and alignment.
extern int EventTable[EventRows][EventColumns];

// Command ids.
constexpr int IdleRandomOddId = 60;
constexpr int IdleRandomEvenId = 61;
constexpr int IdleHourFirstId = 62;           // 62 to 67 by the hour
constexpr int IdleWithGuestBase = 69;         // + guest 1 to 3
constexpr int GuestArrivesBase = 79;          // + guest
constexpr int GuestSentHomeBase = 89;         // + guest
constexpr int BodyRegionFactor = 100;         // region 1 to 3 × 100 + command 1 to 42
constexpr int HostClickedWithGuestBase = 469; // + guest
constexpr int GuestPartFactor = 100;          // part 5 to 8 × 100 + 69 + guest
constexpr int GuestPartBase = 69;
constexpr int SeatedGuestExtra = 1000; // the guest that sits, while it sits
constexpr int SittingGuest = 3;

// Scenes started by number.
constexpr int LaunchNoticeScene = 900; // to 902
constexpr int TitleScene = 910;        // to 924
constexpr int LaunchNoticeLastScene = 902;
constexpr int TitleLastScene = 924;
constexpr int DayGreetingScene = 940; // + day: 0 to 2 everyday, 3 to 26 the special days
constexpr int DayGreetingScenes = 27;
constexpr int NoteReminderScene = 970;
constexpr int GuestLeftScene = 980;
constexpr int LevelChangeScene = 982;
constexpr int ContinueEpilogueScene = 990;
constexpr int FarewellEpilogueScene = 991;
constexpr int GoingOutScene = 995; // 996 from level 2
constexpr int ComingInScene = 997; // 998 from level 2
constexpr int SleepScene = 999;
constexpr int ExhaustedScene = 1010;
constexpr int LevelReachedScene = 1019; // + level 2 to 4
constexpr int BadOutcomeScene = 1024;
constexpr int GoodOutcomeScene = 1025;

// The table files of the three kinds, by kind.
extern const char* const EventTableFiles[3];

// Whether a row's ranges hold the record's level, marks, hidden points and alignment.
bool EventRowPasses(const int* row, const CharacterRecord& record);

// Reads "KEMU\par\ev_<kind>.csv" of the current kind over the table; "~" also separates,
// so that a range fits one cell. A file that cannot be opened is reported and ends the
// program.
void LoadEventTable();

// Draws a scene for commandId by weight among the rows whose ranges hold the current
// creature, and stores it in sceneNumber; with no passing row and no scene running it
// reports "ev_check error command_id=N" and starts nothing.
void ChooseScene();

// The scenes the program starts by number rather than through the event table.
#pragma once

// The launch notice.
constexpr int LaunchNoticeScene = 900;      // its opening
constexpr int AgreementQuestionScene = 901; // after the click: asks for agreement
constexpr int AgreedScene = 902;            // after agreeing
constexpr int LaunchNoticeLastScene = 902;
// The title, the slot list, the new creature and the tutorial.
constexpr int TitleScene = 910;            // the title's opening
constexpr int TitleShownScene = 911;       // after the title pictures are loaded
constexpr int SlotListScene = 912;         // start chosen
constexpr int DeleteQuestionScene = 913;   // delete chosen: asks
constexpr int LoadSlotScene = 914;         // a slot chosen for loading, or the new one
constexpr int SlotLoadedScene = 915;       // the creature's tables and sprites loaded
constexpr int NewSlotScene = 916;          // an empty slot chosen
constexpr int CreatureChoiceScene = 917;   // the three creatures to choose from
constexpr int CreatureConfirmScene = 918;  // + kind 0 to 2: asks to confirm the choice
constexpr int SexQuestionScene = 921;      // asks the sex
constexpr int TutorialQuestionScene = 922; // asks whether to read the tutorial
constexpr int TutorialScene = 923;         // the tutorial's opening
constexpr int FinishScene = 924;           // finish chosen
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

// The blackboard's pages, note entry and date picker, clicked and typed on the headless twin.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/options_menu.h"
#include "chara/sprite_sets.h"
#include "frame/frame_state.h"
#include "frame/media.h"
#include "frame/overlays.h"
#include "play_harness.h"
#include "save/settings.h"
#include "save/slots.h"
#include "screens/blackboard.h"
#include "screens/day_greeting.h"
#include "script/interpreter.h"
#include "script/stage.h"
#include "support/game_folder.h"

namespace {

// The board's top-left corner in these tests.
constexpr int Bx = 300, By = 150;
// Marks drawn by the note entry are exactly this colour; ColumnsOf looks for it in rows 231 to 249
// while typing.
constexpr uint32_t Red = 0xFF0000u;
// The stage behind the board: the fixture's only background picture.
constexpr uint32_t Grey = 0x404040u;
// The day pictures, told apart by colour.
constexpr uint32_t Day28 = 0x000028u, Day29 = 0x000029u, Day30 = 0x000030u, Day31 = 0x000031u;

// Moves and presses on the same frame and releases on the next, so each click spans two frames and
// takes effect from frame + 1.
std::vector<HeadlessInput> Click(int frame, int x, int y, int button = 1) {
    return {Move(frame, x, y), Press(frame, button), Release(frame + 1, button)};
}

// One text event carries the whole UTF-8 string, so several characters arrive on a single frame.
HeadlessInput Typed(int frame, const std::string& utf8) {
    return HeadlessInput{frame, HeadlessInputType::Text, 0, 0, 0, utf8};
}

HeadlessInput Enter(int frame) {
    return HeadlessInput{frame, HeadlessInputType::Enter, 0, 0, 0, ""};
}

// Concatenates the parts in the order given; nothing here sorts the events by frame.
std::vector<HeadlessInput> Join(std::initializer_list<std::vector<HeadlessInput>> parts) {
    std::vector<HeadlessInput> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Where the board's buttons and the picker's cells are clicked.
constexpr int PrevX = Bx + 90, NextX = Bx + 160, PageY = By + 185;
// The eraser's rectangle is [Bx+13, Bx+79) x [By+174, By+199), as the eraser test shows; offsets
// 40 and 185 fall well inside it.
constexpr int EraseX = Bx + 40, EraseY = By + 185;
constexpr int WriteX = Bx + 120, WriteY = By + 210;
constexpr int DateX = Bx + 230, DateY = By + 100;
// Picker cells sit six to a row, 40 px apart from x = 220, so index i lands in column i % 6; for
// example day 29 (i = 28) is column 4 at x = 380.
int CellX(int i) {
    return 220 + 40 * (i % 6);
}
// Months 1 to 6 share the row at y = 225 and 7 to 12 the row at 265; for example month 12 gives
// (11 / 6) = 1, so y = 265.
int MonthY(int month) {
    return 225 + 40 * ((month - 1) / 6);
}
// Day rows start at y = 175 and step 40 per six days; for example day 29 gives (28 / 6) = 4, so y
// = 335, and day 31 gives row 5 at y = 375.
int DayY(int day) {
    return 175 + 40 * ((day - 1) / 6);
}

class BlackboardTest : public ::testing::Test {
  protected:
    // Each test gets a fresh temporary game folder with solid-colour pictures, so frames can be
    // checked by exact pixel colour.
    void SetUp() override {
        WriteFile("save/.keep", {});
        WriteRuleTables();
        // The alpha byte is ORed in so each picture is fully opaque and shows its colour
        // unblended.
        auto solid = [](int w, int h, uint32_t rgb) {
            return MakePng(w, h, [rgb](int, int) { return 0xFF000000u | rgb; });
        };
        // The same value as Grey, so LineRight can treat any pixel that is not Grey as drawn text.
        WriteFile("PAMU/others/black_back.png", solid(640, 480, 0x404040u));
        WriteFile("PAMU/others/string_if.png", solid(600, 40, 0x000080u));
        WriteFile("PAMU/others/month.png", solid(240, 80, 0x008000u));
        // One picture per month length; the February test reads which colour the picker shows to
        // learn how many days it offered.
        const uint32_t days[4] = {Day28, Day29, Day30, Day31};
        for (int i = 0; i < 4; i++)
            WriteFile("PAMU/others/day_" + std::to_string(28 + i) + ".png",
                      solid(240, 240, days[i]));
        // Tests write their notes into these globals before Play, so each test starts from
        // all-zero notes and dates.
        std::memset(boardNotes, 0, sizeof boardNotes);
        std::memset(boardNoteDates, 0, sizeof boardNoteDates);
    }
    // The game state lives in globals that persist between tests in one process, so every flag a
    // test may leave set is cleared here.
    void TearDown() override {
        currentSlot = -1;
        boardOut = 0;
        boardPage = 0;
        boardOverlayOpen = 0;
        noteEntryOpen = 0;
        datePickerStep = 0;
        optionsOpen = 0;
    }
    // Plays the room view from `now` with the board out from frame 1 on; `check` runs after
    // the last frame, while the kit still runs.
    std::vector<Frame> Play(int frames, std::vector<HeadlessInput> input,
                            std::function<void()> check = nullptr,
                            DateTime now = {2026, 1, 15, 12, 0, 0}) {
        // Copies each presented 640x480 frame, so frames[n] is the picture shown at frame n.
        std::vector<Frame> presented;
        // The notes set by the test stand for what the settings file holds at start-up.
        char notes[NoteCount][NoteBytes];
        // Snapshot of the test's notes taken before the run can change them; frame 0 copies it
        // back so the game plays with them.
        DateTime dates[NoteCount];
        std::memcpy(notes, boardNotes, sizeof notes);
        std::memcpy(dates, boardNoteDates, sizeof dates);
        HeadlessConfig config;
        config.start = now;
        config.frameLimit = frames;
        config.input = std::move(input);
        config.onPresent = [&](int frame, const uint32_t* pixels) {
            presented.emplace_back(pixels, pixels + 640 * 480);
            if (frame == 0) {
                // By the field order in CommandMenuTest::Play this is level 1, 0 points and kind
                // 1.
                slotRecords[0] = CharacterRecord{1, 200, 0, 100, 100, 0, 5000, 1, 0, 0};
                currentSlot = 0;
                stage.controlsShown = 1;
                // Layer 21 is placed at (Bx, By), which every click and pixel offset in these
                // tests is measured from.
                stage.layers[21].x = Bx;
                stage.layers[21].y = By;
                boardOut = 1;
                std::memcpy(boardNotes, notes, sizeof notes);
                std::memcpy(boardNoteDates, dates, sizeof dates);
            }
            // The check runs inside the last present, while the headless kit is still active, so
            // font measurement works there.
            if (frame == frames - 1 && check)
                check();
        };
        // Swaps in the headless kit for this run only and restores the window kit afterwards.
        UseHeadlessKit(config);
        const PlayStart start = {0, -1, 1};
        RunGame(&start);
        UseWindowKit();
        return presented;
    }
    TempGameFolder folder;
};

// Columns in [x0, x1) with a pixel of `colour` somewhere in rows [y0, y1).
int ColumnsOf(const Frame& f, uint32_t colour, int x0, int y0, int x1, int y1) {
    // Counts columns rather than pixels, so a mark several rows tall counts once per column it
    // covers.
    int columns = 0;
    for (int x = x0; x < x1; x++) {
        bool found = false;
        for (int y = y0; y < y1 && !found; y++)
            found = At(f, x, y) == colour;
        columns += found;
    }
    return columns;
}

// The right edge of what is drawn in the band of note line `line` (0 to 4), from bx+50.
int LineRight(const Frame& f, int line) {
    const int top = By + 80 + 19 * line;
    int right = 0;
    for (int y = top; y < top + 16; y++)
        for (int x = Bx + 50; x < 640; x++)
            if (At(f, x, y) != Grey)
                right = std::max(right, x + 1);
    // Returns 0 for an empty band, otherwise the drawn width measured from Bx+50, which the tests
    // compare with measured text widths.
    return right == 0 ? 0 : right - (Bx + 50);
}

} // namespace

TEST_F(BlackboardTest, PagingWrapsBothWaysWithTheTenthAndNinthLabels) {
    // Clicks at 2, 5, 8 and 10 take effect from frames 3, 6, 9 and 11, so pages run 1, 10, 1, 10,
    // 9 and frames 2, 4, 7 and 12 are checked.
    const auto frames = Play(13, Join({Click(2, PrevX, PageY), Click(5, NextX, PageY),
                                       Click(8, PrevX, PageY), Click(10, PrevX, PageY)}));
    // Page 1 is written at bx+107, page 10 at bx+103.
    auto leftOfPageOne = [&](const Frame& f) {
        // Columns Bx+103 to Bx+105 are only lit when the label starts further left than page 1's,
        // as for page 10 and page 9.
        return Lit(f, Bx + 103, By + 180, Bx + 106, By + 196, Grey);
    };
    EXPECT_EQ(leftOfPageOne(frames[2]), 0);
    EXPECT_GT(Lit(frames[2], Bx + 107, By + 180, Bx + 150, By + 196, Grey), 0);
    EXPECT_GT(leftOfPageOne(frames[4]), 0) << "page 10";
    EXPECT_EQ(leftOfPageOne(frames[7]), 0) << "back to page 1";
    // Two pages back from 1 is page 9, drawn as its own circled sign.
    EXPECT_GT(leftOfPageOne(frames[12]), 0) << "page 9";
    // boardPage counts from zero, so 8 is page 9.
    EXPECT_EQ(boardPage, 8);
}

TEST_F(BlackboardTest, LongNoteTypedWithMarksAndBrokenIntoLines) {
    // 25 three-byte UTF-8 characters make 75 typed bytes; the note stores 50, two bytes per
    // character.
    std::string kana;
    for (int i = 0; i < 25; i++)
        kana += "\xE3\x81\x82"; // あ
    int widths[2] = {};
    const auto frames = Play(10, Join({Click(2, WriteX, WriteY), {Typed(5, kana), Enter(7)}}), [&] {
        // This string is 20 bytes; widths[0] measures all of it (a full line) and widths[1] its
        // first 10 bytes (the last, half-full line).
        const char* a = "\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0"
                        "\x82\xA0";
        widths[0] = MeasureTextWidthWithFont(a, 20, Font14);
        widths[1] = MeasureTextWidthWithFont(a, 10, Font14);
    });
    // While typing, a red mark after each full 20-byte line.
    EXPECT_EQ(ColumnsOf(frames[6], Red, 27, 231, 640, 250), 2);
    // Frame 4 comes before the text event at 5 and frame 6 after it, so the two marks belong to
    // the typed text.
    EXPECT_EQ(ColumnsOf(frames[4], Red, 27, 231, 640, 250), 0);
    ASSERT_EQ(std::strlen(boardNotes[0]), 50u);
    EXPECT_EQ(noteEntryOpen, 0);
    EXPECT_EQ(boardOverlayOpen, 0);
    // The settings file holds the note from byte 4, so Enter also wrote it to disk at once.
    EXPECT_EQ(ReadFileText("system.dat").substr(4, 50), std::string(boardNotes[0]));
    const Frame& board = frames[9];
    EXPECT_NEAR(LineRight(board, 0), widths[0], 2);
    EXPECT_NEAR(LineRight(board, 1), widths[0], 2);
    // 50 bytes break into lines of 20, 20 and 10, and the fourth line stays empty.
    EXPECT_NEAR(LineRight(board, 2), widths[1], 2);
    EXPECT_EQ(LineRight(board, 3), 0);
}

TEST_F(BlackboardTest, DoubleByteCharacterAtTheTwentiethByteMovesWhole) {
    // 19 letters and a kana fill line 1 with 21 bytes; line 2 starts after the kana.
    std::strcpy(boardNotes[0], "abcdefghijklmnopqrs\x82\xA0\x82\xA2xy");
    int widths[2] = {};
    const auto frames = Play(3, {}, [&] {
        widths[0] = MeasureTextWidthWithFont(boardNotes[0], 21, Font14);
        widths[1] = MeasureTextWidthWithFont(boardNotes[0] + 21, 4, Font14);
    });
    EXPECT_NEAR(LineRight(frames[2], 0), widths[0], 2);
    EXPECT_NEAR(LineRight(frames[2], 1), widths[1], 2);
    EXPECT_EQ(LineRight(frames[2], 2), 0);
}

TEST_F(BlackboardTest, TheLinesWalkAllHundredBytesPastTheNotesEnd) {
    // Bytes left after the zero (a settings file written elsewhere): the walk goes on over
    // them, so the kana at bytes 19 and 20 makes line 1 end at 21, and line 2 shows "cd".
    std::memcpy(boardNotes[0], "ab", 3);
    // Bytes 19 to 22 sit after the zero at byte 2, as leftovers from a longer note would.
    std::memcpy(boardNotes[0] + 19,
                "\x82\xA0"
                "cd",
                4);
    int width = 0;
    const auto frames =
        Play(3, {}, [&] { width = MeasureTextWidthWithFont(boardNotes[0] + 21, 2, Font14); });
    EXPECT_NEAR(LineRight(frames[2], 1), width, 2);
    EXPECT_EQ(LineRight(frames[2], 2), 0);
}

TEST_F(BlackboardTest, EntryEndsKeepOrDropTheNote) {
    struct Case {
        const char* name;
        std::vector<HeadlessInput> input;
        const char* note;
        int entryOpen;
    };
    // Enter with nothing typed and a right click both close the entry and keep the old note;
    // Escape and the window's close event leave the entry and overlay open and keep the note; only
    // Enter after typing replaces it.
    const Case cases[] = {
        {"empty entry", Join({Click(2, WriteX, WriteY), {Enter(6)}}), "old", 0},
        {"right click", Join({Click(2, WriteX, WriteY), {Typed(5, "new")}, Click(6, 10, 300, 2)}),
         "old", 0},
        {"escape",
         Join({Click(2, WriteX, WriteY), {Typed(5, "new"), Key(6, 1, true), Key(8, 1, false)}}),
         "old", 1},
        {"close box",
         Join({Click(2, WriteX, WriteY),
               {Typed(5, "new"), HeadlessInput{6, HeadlessInputType::Close, 0, 0, 0, ""}}}),
         "old", 1},
        {"typed", Join({Click(2, WriteX, WriteY), {Typed(5, "new"), Enter(6)}}), "new", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::strcpy(boardNotes[0], "old");
        Play(10, c.input);
        EXPECT_STREQ(boardNotes[0], c.note);
        EXPECT_EQ(noteEntryOpen, c.entryOpen);
        EXPECT_EQ(boardOverlayOpen, c.entryOpen);
        EXPECT_EQ(stage.questionState, 0) << "Escape raises no quit question while typing";
        // The loop calls Play again without TearDown, so the flags that the Escape and close cases
        // leave open are cleared by hand.
        noteEntryOpen = boardOverlayOpen = 0;
    }
}

// Dates are picked on 20 December 2026: a month and day before today moves to next year, while
// today and later days stay in this year, all at midnight.
TEST_F(BlackboardTest, PickedDateIsTodayOrTheNextOneWithThatMonthAndDay) {
    struct Case {
        int month, day;
        DateTime expected;
    };
    const DateTime december20 = {2026, 12, 20, 9, 0, 0};
    for (const Case& c :
         {Case{1, 5, {2027, 1, 5, 0, 0, 0}}, Case{12, 19, {2027, 12, 19, 0, 0, 0}},
          Case{12, 20, {2026, 12, 20, 0, 0, 0}}, Case{12, 31, {2026, 12, 31, 0, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.month << "/" << c.day);
        std::strcpy(boardNotes[0], "note");
        // Clicks at 2, 5 and 8 open the picker, choose the month cell (index month-1) and then the
        // day cell (index day-1).
        Play(12,
             Join({Click(2, DateX, DateY), Click(5, CellX(c.month - 1), MonthY(c.month)),
                   Click(8, CellX(c.day - 1), DayY(c.day))}),
             nullptr, december20);
        const DateTime& d = boardNoteDates[0];
        EXPECT_EQ(d.year, c.expected.year);
        EXPECT_EQ(d.month, c.expected.month);
        EXPECT_EQ(d.day, c.expected.day);
        EXPECT_EQ(datePickerStep, 0);
        // Picking a date writes the settings file, which is checked by its full size.
        EXPECT_EQ(ReadFileText("system.dat").size(), 1334u);
    }
}

TEST_F(BlackboardTest, FebruaryHasTwentyNineDaysInYearsDivisibleByFour) {
    struct Case {
        DateTime today;
        uint32_t picture;
        int lastDay;
    };
    // On 20 December 2027 February means 2028.
    for (const Case& c :
         {Case{{2027, 12, 20, 9, 0, 0}, Day29, 29}, Case{{2026, 1, 10, 9, 0, 0}, Day28, 28}}) {
        SCOPED_TRACE(c.today.year);
        std::strcpy(boardNotes[0], "note");
        std::memset(boardNoteDates, 0, sizeof boardNoteDates);
        const auto frames = Play(12,
                                 Join({Click(2, DateX, DateY), Click(5, CellX(1), MonthY(2)),
                                       Click(8, CellX(28), DayY(29))}),
                                 nullptr, c.today);
        // Frame 7 comes after the month click at 5 takes effect, so the day picture's colour tells
        // which month length was shown.
        EXPECT_EQ(At(frames[7], 205, 130), c.picture);
        if (c.lastDay == 29) {
            EXPECT_EQ(boardNoteDates[0].day, 29);
            EXPECT_EQ(boardNoteDates[0].year, 2028);
        } else {
            EXPECT_EQ(boardNoteDates[0].year, 0) << "no cell for the 29th";
            // The picker stays on its day step (2) when a click hits no day cell.
            EXPECT_EQ(datePickerStep, 2);
        }
        // Play is called again without TearDown, so the open picker is cleared by hand.
        datePickerStep = boardOverlayOpen = 0;
    }
}

TEST_F(BlackboardTest, RightClickInTheDayStepKeepsTheDateAndErasingClearsIt) {
    std::strcpy(boardNotes[0], "note");
    boardNoteDates[0] = DateTime{2026, 3, 4, 0, 0, 0};
    // Right-clicking at step 2, after choosing month 6, closes the picker and the overlay without
    // touching the stored March date.
    Play(10, Join({Click(2, DateX, DateY), Click(4, CellX(5), MonthY(6)), Click(7, 10, 300, 2)}));
    EXPECT_EQ(boardNoteDates[0].month, 3);
    EXPECT_EQ(boardOverlayOpen, 0);
    EXPECT_EQ(datePickerStep, 0);
    // Erased, the page has no date button any more.
    Play(10, Join({Click(2, EraseX, EraseY), Click(5, DateX, DateY)}));
    EXPECT_EQ(boardNotes[0][0], 0);
    EXPECT_EQ(boardNoteDates[0].year, 0);
    EXPECT_EQ(boardOverlayOpen, 0);
}

TEST(NoteWeekday, CountsFromSunday) {
    // Results count 0 for Sunday to 6 for Saturday; 13 December 2026, for example, is a Sunday.
    EXPECT_EQ(NoteWeekday(2009, 7, 18), 6);
    EXPECT_EQ(NoteWeekday(2026, 12, 13), 0);
    EXPECT_EQ(NoteWeekday(2028, 2, 29), 2);
    EXPECT_EQ(NoteWeekday(2000, 1, 1), 6);
    // Out-of-range year, month and day still give a weekday between 0 and 6.
    const int damaged = NoteWeekday(-7, 40, -3);
    EXPECT_TRUE(damaged >= 0 && damaged <= 6);
}

TEST_F(BlackboardTest, EveryNoteDatedTodayIsReachedByTheSeed) {
    bool reached[NoteCount] = {};
    // Twelve seeds give the greeting's choice enough runs to land on both of today's notes at
    // least once.
    for (uint64_t seed = 1; seed <= 12; seed++) {
        std::memset(boardNoteDates, 0, sizeof boardNoteDates);
        boardNoteDates[2] = DateTime{2026, 1, 15, 0, 0, 0};
        boardNoteDates[7] = DateTime{2026, 1, 15, 0, 0, 0};
        // Note 4 has today's month and day but last year's date, and it must never be chosen.
        boardNoteDates[4] = DateTime{2025, 1, 15, 0, 0, 0};
        HeadlessConfig config;
        config.seed = seed;
        config.frameLimit = 2;
        config.onPresent = [&](int frame, const uint32_t*) {
            if (frame != 0)
                return;
            sceneNumber = 0;
            boardPage = 0;
            // Inside frame 0 the greeting step starts scene 970 and sets boardPage to the note it
            // picked.
            EXPECT_EQ(DayGreetingStep(1), 1);
            EXPECT_EQ(sceneNumber, 970);
            reached[boardPage] = true;
            sceneNumber = 0;
        };
        UseHeadlessKit(config);
        const PlayStart start = {0, -1, 1};
        RunGame(&start);
        UseWindowKit();
    }
    EXPECT_TRUE(reached[2]);
    EXPECT_TRUE(reached[7]);
    for (int i : {0, 1, 3, 4, 5, 6, 8, 9})
        EXPECT_FALSE(reached[i]) << i;
}

// The eraser's rectangle, inside and just outside each side: a click inside wipes the page's
// note and date, plays the eraser's sound and writes the settings file at once, so the note
// does not come back at the next start.
TEST_F(BlackboardTest, TheEraserWipesTheNoteOnDiskInsideItsRectangleOnly) {
    // Sound files 13 to 16 exist so that playing se_15 is recorded; the check counts only that
    // path.
    for (int n : {13, 14, 15, 16})
        WriteFile("PAMU/se/se_" + std::to_string(n) + ".wav", MakeWav(100));
    struct Case {
        int x, y;
        bool erases;
    };
    // The first two cases are the rectangle's corners (13, 174) and (78, 198); the other four lie
    // one pixel outside a side.
    for (const Case& c : {Case{Bx + 13, By + 174, true}, Case{Bx + 78, By + 198, true},
                          Case{Bx + 12, By + 185, false}, Case{Bx + 79, By + 185, false},
                          Case{Bx + 40, By + 173, false}, Case{Bx + 40, By + 199, false}}) {
        SCOPED_TRACE(testing::Message() << c.x - Bx << ", " << c.y - By);
        // Removes the settings file so that any file ReadSettings finds afterwards was written by
        // the erase.
        std::remove("system.dat");
        std::memset(boardNotes, 0, sizeof boardNotes);
        std::strcpy(boardNotes[0], "keep me");
        boardNoteDates[0] = DateTime{2026, 3, 4, 0, 0, 0};
        // Starts at -1, so the comparison fails if the check never ran.
        int erasures = -1;
        Play(8, Click(2, c.x, c.y), [&] {
            erasures = 0;
            for (const HeadlessRecord& r : HeadlessRecords())
                erasures += r.type == HeadlessRecordType::Sound && r.path == "PAMU\\se\\se_15.wav";
        });
        EXPECT_EQ(erasures, c.erases ? 1 : 0);
        EXPECT_EQ(boardNotes[0][0] == 0, c.erases);
        EXPECT_EQ(boardNoteDates[0].year == 0, c.erases);
        if (!c.erases)
            continue;
        // What the next start reads.
        std::strcpy(boardNotes[0], "in memory");
        boardNoteDates[0].year = 1999;
        ASSERT_EQ(ReadSettings(), 1);
        EXPECT_EQ(boardNotes[0][0], 0);
        EXPECT_EQ(boardNoteDates[0].year, 0);
    }
}

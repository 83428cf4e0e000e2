/*
 * Tests how the kit's input journal feeds keys, text and pointer events to an active text field,
 * one frame at a time. Each case either restarts the kit with a scripted list of frame-stamped
 * events built by KeyAt and TextAt, or writes events live with JournalInput while a frame is
 * drawn. Frame then drives the game loop's order: pump, clear, optional callback, pump again,
 * present. The checks read the field's string, its poll result and key states. The last test
 * records every event with SetInputRecorder and replays the list into a fresh field, expecting the
 * same result.
 */
#include <functional>
#include <string>
#include <vector>

#include "kit/backend.h"
#include "kit/input_journal.h"
#include "support/kit_fixture.h"

namespace {

// Key codes as the tests pass them to KeyAt and JournalInput; the confirm test also uses the bare
// code 1, which it expects to give the cancel result 2.
constexpr int Backspace = 14;
constexpr int EnterKey = 28;
constexpr int KeypadEnter = 156;
constexpr int KeyA = 30;

// A key event stamped with the frame it belongs to; the pointer fields are zero and the text is
// empty.
HeadlessInput KeyAt(int frame, int code, bool down) {
    return HeadlessInput{
        frame, down ? HeadlessInputType::KeyDown : HeadlessInputType::KeyUp, 0, 0, code, ""};
}

HeadlessInput TextAt(int frame, const char* utf8) {
    return HeadlessInput{frame, HeadlessInputType::Text, 0, 0, 0, utf8};
}

class InputJournalTest : public KitTest {
  protected:
    // A field of 40 bytes, active, with the frames' input of config.
    int StartWithField(HeadlessConfig config) {
        // Restarting loads the config's scripted input, and the loops call this once per case, so
        // each case runs only its own events.
        RestartKit(config);
        const int field = CreateTextInput(40, 1, 0, 0);
        ActivateTextInput(field);
        return field;
    }
    // One frame as the game's loop runs it: the input poll follows a pump, then the frame
    // is drawn (with what happens meanwhile) and presented.
    void Frame(const std::function<void()>& whileDrawn = nullptr) {
        ProcessWindowMessages();
        ClearFrame();
        if (whileDrawn)
            whileDrawn();
        // Events journaled by whileDrawn are not delivered by this pump, as the third test shows;
        // they wait for a pump after PresentFrame.
        ProcessWindowMessages();
        PresentFrame();
    }
    std::string Typed(int field) {
        // Room for the field's 40 bytes plus the terminating NUL.
        char buffer[41];
        EXPECT_EQ(GetTextInputString(buffer, field), 0);
        return buffer;
    }
};

} // namespace

// Twenty letters are typed on frame 1 and Backspace is pressed on frame 5. From the expectations:
// the press deletes one letter at once, the first repeat comes on frame 35, and then one more
// every two frames, counting the release frame. For a release on frame 41 that is repeats on 35,
// 37, 39 and 41, so 19 - 4 = 15 letters remain. Pressing A on frame 10 ends the repeat even though
// Backspace stays held until 60.
TEST_F(InputJournalTest, HeldEditingKeysRepeatOnTheFrameClock) {
    struct Case {
        const char* name;
        std::vector<HeadlessInput> input;
        const char* left;
    };
    const Case cases[] = {
        {"a tap deletes one",
         {KeyAt(5, Backspace, true), KeyAt(6, Backspace, false)},
         "abcdefghijklmnopqrs"},
        {"held short of the delay",
         {KeyAt(5, Backspace, true), KeyAt(34, Backspace, false)},
         "abcdefghijklmnopqrs"},
        {"the first repeat when the delay is up",
         {KeyAt(5, Backspace, true), KeyAt(35, Backspace, false)},
         "abcdefghijklmnopqr"},
        {"then every other frame",
         {KeyAt(5, Backspace, true), KeyAt(41, Backspace, false)},
         "abcdefghijklmno"},
        {"another key ends the repeat",
         {KeyAt(5, Backspace, true), KeyAt(10, KeyA, true), KeyAt(60, Backspace, false)},
         "abcdefghijklmnopqrs"},
    };
    for (const Case& c : cases) {
        HeadlessConfig config;
        // The text lands on frame 1, before any case's keys, which all start on frame 5 or later.
        config.input = {TextAt(1, "abcdefghijklmnopqrst")};
        config.input.insert(config.input.end(), c.input.begin(), c.input.end());
        const int field = StartWithField(config);
        for (int frame = 0; frame < 70; frame++)
            Frame();
        EXPECT_EQ(Typed(field), c.left) << c.name;
    }
}

TEST_F(InputJournalTest, EitherEnterConfirmsAndEscapeCancels) {
    struct Case {
        int code;
        int result;
    };
    // Both Enter codes confirm with 1, code 1 cancels with 2, and a letter leaves the field open
    // with 0.
    for (const Case& c : {Case{EnterKey, 1}, Case{KeypadEnter, 1}, Case{1, 2}, Case{KeyA, 0}}) {
        HeadlessConfig config;
        config.input = {TextAt(1, "ok"), KeyAt(2, c.code, true)};
        const int field = StartWithField(config);
        for (int frame = 0; frame < 4; frame++)
            Frame();
        EXPECT_EQ(PollTextInput(field), c.result) << "key " << c.code;
        // The key pressed on frame 2 is never released, so it still reads as down after the field
        // has taken it.
        EXPECT_EQ(IsKeyDown(c.code), 1) << "key " << c.code;
    }
}

// The window writes events whenever they come, some while a frame is drawn; what the game
// sees of them, and a replay of what was recorded, are the same.
TEST_F(InputJournalTest, EventsOfAnOpenFrameWaitForTheNextAndReplayAlike) {
    std::vector<HeadlessInput> recorded;
    const int field = StartWithField(HeadlessConfig());
    // From here every journaled event also goes to the recorder; its list becomes the replay's
    // scripted input below.
    SetInputRecorder([&](const HeadlessInput& e) { recorded.push_back(e); });

    // Text written while the first frame is drawn is not in the field when that frame ends.
    Frame([] { JournalInput(HeadlessInputType::Text, 0, 0, 0, "abcdefghijklmnopqrstuvwxyz"); });
    EXPECT_EQ(Typed(field), "");
    ProcessWindowMessages();
    EXPECT_EQ(Typed(field), "abcdefghijklmnopqrstuvwxyz");
    int seen = -1;
    // Backspace pressed mid-frame: even a pump inside the drawing does not show it to this frame.
    Frame([&] {
        JournalInput(HeadlessInputType::KeyDown, 0, 0, Backspace);
        ProcessWindowMessages();
        seen = IsKeyDown(Backspace);
    });
    EXPECT_EQ(seen, 0) << "a key pressed while a frame is drawn is not seen by that frame";
    ProcessWindowMessages();
    EXPECT_EQ(IsKeyDown(Backspace), 1);
    // The press deletes one letter, 26 down to 25.
    EXPECT_EQ(Typed(field), "abcdefghijklmnopqrstuvwxy");
    // A click between two polls: pointer moved, pressed and released in one go.
    JournalPointer(100, 50, 1);
    JournalInput(HeadlessInputType::Release, 0, 0, 1);
    ProcessWindowMessages();
    EXPECT_EQ(GetMouseButtons(), 1) << "the press is kept for the poll";
    EXPECT_EQ(GetMouseButtons(), 0) << "and seen once";
    // Forty frames with Backspace held run past the repeat delay, so more letters go.
    for (int frame = 0; frame < 40; frame++)
        Frame();
    JournalInput(HeadlessInputType::KeyUp, 0, 0, Backspace);
    // The release and keypad Enter come in one frame, so the field is confirmed with whatever the
    // repeat left.
    JournalInput(HeadlessInputType::KeyDown, 0, 0, KeypadEnter);
    Frame();
    const std::string windowText = Typed(field);
    ASSERT_EQ(PollTextInput(field), 1);
    EXPECT_LT(windowText.size(), 24u) << "the held key repeated";

    HeadlessConfig replay;
    replay.input = recorded;
    // The live part drew 43 frames; the replay runs 45 over the recorded events.
    const int replayed = StartWithField(replay);
    for (int frame = 0; frame < 45; frame++)
        Frame();
    EXPECT_EQ(Typed(replayed), windowText);
    EXPECT_EQ(PollTextInput(replayed), 1);
    int x, y;
    GetMousePosition(&x, &y);
    // Both coordinates are packed into one number so one check compares them: 100 and 50 give
    // 100050.
    EXPECT_EQ(x * 1000 + y, 100 * 1000 + 50);
}

#include "kit/input_journal.h"

#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "kit/backend.h"

namespace {

// A held editing key repeats after half a second, then about thirty times a second. The
// repeat is counted in presented frames, the kit's own clock that a replay shares, not in
// the system's key repeat, whose timing no replay can know.
constexpr int RepeatDelayFrames = 30;
constexpr int RepeatIntervalFrames = 2;

// The keys that edit the active text field, by the kit's key codes.
struct EditingKey {
    int code;
    TextEditKey edit;
    bool repeats;
};
const EditingKey editingKeys[] = {
    {28, EditEnter, false},    {156, EditEnter, false}, {1, EditEscape, false},
    {14, EditBackspace, true}, {211, EditDelete, true}, {203, EditLeft, true},
    {205, EditRight, true},    {199, EditHome, false},  {207, EditEnd, false},
};

const EditingKey* FindEditingKey(int code) {
    for (const EditingKey& k : editingKeys)
        if (k.code == code)
            return &k;
    return nullptr;
}

struct InputJournal {
    int framesPresented;
    // The last frame whose key repeat has run.
    int repeatedFrame;
    // Events written for a frame not yet begun, in the order written.
    std::vector<HeadlessInput> pending;
    std::function<void(const HeadlessInput&)> recorder;
    // The pointer and buttons after every event written so far.
    int writtenX, writtenY, writtenButtons;
    // The editing key that repeats (the last one pressed, while held), or -1.
    int repeatKey;
    int repeatDownFrame;
    // The frame count when the key latch was last emptied.
    int latchFrame;
};
InputJournal journal = {0, 0, {}, nullptr, 0, 0, 0, -1, 0, 0};

void ApplyKey(const HeadlessInput& e) {
    if (e.value < 0 || e.value >= KeyCount)
        return;
    const bool down = e.type == HeadlessInputType::KeyDown;
    rawInput.keys[e.value] = down ? 1 : 0;
    if (down)
        rawInput.keyLatch[e.value] = 1;
    if (!down) {
        if (e.value == journal.repeatKey)
            journal.repeatKey = -1;
        return;
    }
    // As with the system's repeat, a new key ends the repeat of the one held before.
    const EditingKey* key = FindEditingKey(e.value);
    journal.repeatKey = key && key->repeats ? e.value : -1;
    journal.repeatDownFrame = e.frame;
    if (key)
        TextInputKey(key->edit);
}

void Apply(const HeadlessInput& e) {
    switch (e.type) {
    case HeadlessInputType::Move:
        rawInput.mouseX = e.x;
        rawInput.mouseY = e.y;
        break;
    case HeadlessInputType::Press:
        rawInput.buttons |= e.value;
        // Held until an input poll has seen it, so a press and release between two polls
        // still count as one press.
        rawInput.pressLatch |= e.value;
        break;
    case HeadlessInputType::Release:
        rawInput.buttons &= ~e.value;
        break;
    case HeadlessInputType::KeyDown:
    case HeadlessInputType::KeyUp:
        ApplyKey(e);
        break;
    case HeadlessInputType::Text:
        TextInputType(e.text.c_str());
        break;
    case HeadlessInputType::Compose:
        TextInputCompose(e.text.c_str(), e.x, e.y);
        break;
    case HeadlessInputType::Enter:
        TextInputKey(EditEnter);
        break;
    case HeadlessInputType::Close:
        if (kitSettings.closeButtonQuits)
            rawInput.quit = 1;
        else
            rawInput.closeRequest = 1;
        break;
    case HeadlessInputType::Focus:
        rawInput.focused = e.value;
        break;
    }
}

void RepeatHeldKey(int frame) {
    if (journal.repeatKey < 0 || !rawInput.keys[journal.repeatKey])
        return;
    const int held = frame - journal.repeatDownFrame;
    if (held >= RepeatDelayFrames && (held - RepeatDelayFrames) % RepeatIntervalFrames == 0)
        TextInputKey(FindEditingKey(journal.repeatKey)->edit);
}

} // namespace

void ResetInputJournal() {
    journal = InputJournal{0, 0, {}, nullptr, 0, 0, 0, -1, 0, 0};
}

void SetInputRecorder(std::function<void(const HeadlessInput&)> recorder) {
    journal.recorder = std::move(recorder);
}

void JournalInputAt(const HeadlessInput& event) {
    switch (event.type) {
    case HeadlessInputType::Move:
        journal.writtenX = event.x;
        journal.writtenY = event.y;
        break;
    case HeadlessInputType::Press:
        journal.writtenButtons |= event.value;
        break;
    case HeadlessInputType::Release:
        journal.writtenButtons &= ~event.value;
        break;
    default:
        break;
    }
    if (journal.recorder)
        journal.recorder(event);
    journal.pending.push_back(event);
}

void JournalInput(HeadlessInputType type, int x, int y, int value, const char* text) {
    JournalInputAt(HeadlessInput{journal.framesPresented + frameOpen, type, x, y, value, text});
}

void JournalPointer(int x, int y, int held) {
    if (x != journal.writtenX || y != journal.writtenY)
        JournalInput(HeadlessInputType::Move, x, y, 0);
    for (int button : {1, 2, 4}) {
        if ((held & button) != (journal.writtenButtons & button))
            JournalInput(held & button ? HeadlessInputType::Press : HeadlessInputType::Release, 0,
                         0, button);
    }
}

void ApplyInputJournal() {
    // The repeat of a frame runs before its events, so it depends only on the events of the
    // frames before: the window may still be writing this frame's while the twin has all.
    while (journal.repeatedFrame < journal.framesPresented)
        RepeatHeldKey(++journal.repeatedFrame);
    // Once a frame has been presented, it has seen the keys pressed before it (its quit
    // check reads them after presenting); a pump inside a frame keeps them.
    if (journal.latchFrame != journal.framesPresented) {
        std::memset(rawInput.keyLatch, 0, sizeof rawInput.keyLatch);
        journal.latchFrame = journal.framesPresented;
    }
    size_t applied = 0;
    for (; applied < journal.pending.size(); applied++) {
        if (journal.pending[applied].frame > journal.framesPresented)
            break;
        Apply(journal.pending[applied]);
    }
    journal.pending.erase(journal.pending.begin(),
                          journal.pending.begin() + static_cast<std::ptrdiff_t>(applied));
}

void InputFramePresented() {
    journal.framesPresented++;
}

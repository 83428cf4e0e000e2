// Inside the kit: the one journal of input events. A backend only writes raw events into it
// (the window as they happen, the twin from its input list); the journal applies them to
// rawInput and the active text field at the same point of the frame on both, derives the
// editing keys and their repeat from held keys, and hands every event to the recorder, so a
// session played in the window replays on the twin frame for frame.
#pragma once

#include <functional>

#include "kit/headless.h"

// Empties the journal for a new run of the kit; no recorder.
void ResetInputJournal();

// Every event written from now on is also handed to recorder, numbered with its frame.
void SetInputRecorder(std::function<void(const HeadlessInput&)> recorder);

// A raw event that happens now: it belongs to the frame whose input poll first sees it
// (the next one while a frame is being drawn).
void JournalInput(HeadlessInputType type, int x, int y, int value, const char* text = "");

// A raw event of a given frame, written before that frame's input poll.
void JournalInputAt(const HeadlessInput& event);

// The pointer (game pixels) and the buttons held (1 left, 2 right, 4 middle) as the window
// sees them after its events: what differs from what the journal holds is written as moves,
// presses and releases.
void JournalPointer(int x, int y, int held);

// Applies the events due before the next input poll, after the key repeat of each frame
// presented since the last call. Called at the end of every message pump.
void ApplyInputJournal();

// A finished frame was presented; the journal counts frames by these.
void InputFramePresented();

// A run of the replay runner on the game folder "game" below the working directory, with
// scripted input, read back through its trace and state dump.
#pragma once

#include <string>
#include <vector>

struct Session {
    std::string trace, state;
    // The scenes started, in order.
    std::vector<int> scenes;
    int Count(const std::string& text) const;
    bool Has(const std::string& text) const { return state.find(text) != std::string::npos; }
    bool Played(int scene) const;
    // The frame of the first trace event holding text; -1 when there is none.
    int FrameOf(const std::string& text) const;
};

// Runs the game with input lines ("FRAME event ARGS") for a number of frames, with further
// options for the runner; a runner that fails fails the test.
Session PlaySession(const std::vector<std::string>& input, int frames,
                    const std::string& options = "");

// The frame of the program's exit, from the trace.
int ExitFrame(const Session& run);

// The sixteen 32-bit fields of a slot file of "game/save" (kind, date, then the record from
// level to sex); empty when there is no file.
std::vector<int> SlotFields(int slot);
void WriteSlotFields(int slot, const std::vector<int>& fields);

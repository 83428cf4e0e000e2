// Input files of the replay runner: one event per line, "FRAME EVENT ARGS", applied before
// the input poll of that frame. "#" starts a comment.
#pragma once

#include <string>
#include <vector>

#include "kit/headless.h"

// Parses a whole input file for a run of frameCount frames; on a malformed line, or one
// whose frame is past frameCount, returns false with a message that names the line.
bool ParseInputScript(const std::string& text, int frameCount, std::vector<HeadlessInput>* events,
                      std::string* error);

// One event as a line of an input file (without the line break).
std::string FormatInputEvent(const HeadlessInput& event);

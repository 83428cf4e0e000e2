// The trace of a replay run: JSON Lines, one object per event, in the order they happened.
#pragma once

#include <cstdio>
#include <string>

// Opens the trace file and starts listening to the game; false when it cannot be written.
bool OpenTrace(const std::string& path);
// Writes what the headless twin has recorded since the last call.
void FlushTrace();
// Frame presented: later game events belong to the next frame.
void TraceFramePresented(int frame);
// The last line: the program's exit code; closes the file.
void CloseTrace(int exitCode);

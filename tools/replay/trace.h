// The trace of a replay run: JSON Lines, one object per event, in the order they happened.
#pragma once

#include <cstdio>
#include <string>

#include "kit/headless.h"

// Opens the trace file and starts listening to the game; false when it cannot be written.
bool OpenTrace(const std::string& path);
// Writes one record of the headless twin as it is made, so that a run of any length holds
// none of them in memory.
void TraceRecord(const HeadlessRecord& record);
// Frame presented: later game events belong to the next frame.
void TraceFramePresented(int frame);
// Several previews in one trace: a "preview" line opens each run, whose frames count from 0
// again, and an "exit" line with its code ends it.
void TraceRunStart(int scene);
void TraceRunEnd(int exitCode);
// The last line: the program's exit code; closes the file.
void CloseTrace(int exitCode);

// Samples of what the running program holds, for long runs: its resident memory, its open
// file descriptors and the memory its live allocations hold, written as CSV lines as the
// run goes.
#pragma once

#include <string>

// Creates the sample file with its header; false when it cannot be written.
bool OpenResourceSamples(const std::string& path);
// Appends one line for this frame.
void SampleResources(int frame);
void CloseResourceSamples();

// Samples of what the running program holds, for long runs: its resident memory and its
// open file descriptors, written as CSV lines as the run goes.
#pragma once

#include <string>

// Creates the sample file with its header; false when it cannot be written.
bool OpenResourceSamples(const std::string& path);
// Appends one line for this frame.
void SampleResources(int frame);
void CloseResourceSamples();

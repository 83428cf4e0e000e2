// The state dump of a replay run: one JSON object with the game's values by their names.
#pragma once

#include <string>

// False when the file cannot be written.
bool WriteStateDump(const std::string& path);

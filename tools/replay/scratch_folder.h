// A scene preview plays on a scratch game folder: the content is the game folder's own
// (linked), the save folder and the settings file are copies, so a preview never changes a
// player's files.
#pragma once

#include <string>

// Makes the scratch folder for the current working directory (in $TMPDIR, else /tmp) and
// moves into it; false (with the reason on standard error) when it cannot be made. The copy
// has a save folder even when the game folder has none. A signal that asks the game to end
// (termination, interrupt, hang-up, quit) ends it through its normal shutdown, after which
// the runner removes the folder; only a kill leaves it.
bool EnterScratchFolder(std::string* scratch);

// Removes the scratch folder (never what its links point to).
void RemoveScratchFolder(const std::string& scratch);

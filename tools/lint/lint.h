// funyamo-lint's whole check of the game folder in the working directory, plain or packed,
// read through the game's own file layer (with the archive lookup the game uses).
#pragma once

#include "findings.h"

// Sets the file layer up as the game does: packed archives beside the content folders.
void UseGameFileLayer();

// Checks every scene script of the three creatures, their tables, the scenes, command ids
// and media the program relies on.
void LintGameFolder(Findings& findings);

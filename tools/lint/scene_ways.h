// The loaded scene followed along every way it can go: whether its text fits the grids
// (five rows of 25 two-byte characters in the balloon and in the description box) and,
// measured in pixels with the game's fonts, the balloon picture the scene loaded and the
// description box; and which of its layer pictures can still be up when it ends.
#pragma once

#include "findings.h"
#include "scene_check.h"

// Follows the loaded script along each branch it can take (random draws, the creature's
// sex, the answers, loops counted out), reports the text that would overflow a grid or run
// past the balloon or the description box (each row once, at its widest), and
// keeps in facts->layerPictures the "ch_load_" pictures left on a layer at an "ee".
void FollowSceneWays(Findings& findings, SceneFacts* facts);

// The options menu opened by a right click during play, and the two quit questions: the
// menu's own item and Escape or the window's close box on every screen.
#pragma once

#include "script/stage.h" // optionsOpen among the show toggles

// questionState values of the quit questions (3 is a scene's own question).
constexpr int QuitAskedByKey = 1;
constexpr int QuitAskedByMenu = 2;

// Once per play frame while no blackboard overlay is open, no scene question is shown and
// no epilogue runs: opens and closes the menu on a right click (leaving the click for
// others) and carries out the item clicked in it.
void OptionsMenu();

// Once per frame on every screen, while the game window is active: Escape or a click on the
// close box asks whether to quit, unless a note is being typed; "yes" ends the program.
void QuitCheck();

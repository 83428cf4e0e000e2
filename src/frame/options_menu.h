// The options menu opened by a right click during play.
#pragma once

// 1 while the menu is open; the interpreter is paused meanwhile.
extern int optionsOpen;

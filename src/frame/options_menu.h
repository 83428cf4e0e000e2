// The options menu opened by a right click during play.
#pragma once

// 1 while the menu is open; the interpreter is paused meanwhile.
extern int optionsOpen;
// The menu line clicked: 0 none, 1 to 5.
extern int optionsChoice;
// The five menu lines, Shift-JIS.
extern char optionsItemText[5][45];

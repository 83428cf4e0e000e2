// The controls of the two views that the main screen pass draws at their places: the
// circle buttons of the room view, the side panel of the command view, and the two modal
// windows over everything, the options menu and the question box.
#pragma once

// The options menu's five lines, Shift-JIS, which the options menu sets as it opens, and the
// line clicked in it: 0 none, 1 to 5.
extern char optionsItemText[5][45];
extern int optionsChoice;

void DrawCircleButtons();
void DrawCircleCaptions();
void DrawSidePanel();
void DrawOptionsMenu();
void DrawQuestionBox();

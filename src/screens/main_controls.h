// The controls of the two views that the main screen pass draws at their places: the
// circle buttons of the room view, the side panel of the command view, and the two modal
// windows over everything, the options menu and the question box.
#pragma once

void DrawCircleButtons();
void DrawCircleCaptions();
void DrawSidePanel();
void DrawOptionsMenu();
void DrawQuestionBox();

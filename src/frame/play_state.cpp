/*
 * Holds the play values shared between tiers; InitPlayState empties the held command, the command
 * id, every mark and the blink.
 */
#include "frame/play_state.h"

int selectedCommand = 0;
int commandId = -1;
int statChangeMarks[7];
int statChangeTimer = 0;

void ClearStatChanges() {
    for (int& mark : statChangeMarks)
        mark = 0;
    statChangeTimer = 0;
}

void InitPlayState() {
    selectedCommand = 0;
    commandId = -1;
    ClearStatChanges();
}

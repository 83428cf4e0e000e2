/*
 * Holds the options menu's open flag, clicked line and five line texts.
 */
#include "frame/options_menu.h"

int optionsOpen = 0;
int optionsChoice = 0;
char optionsItemText[5][45];

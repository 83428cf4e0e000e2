#include "screens/command_menu.h"

int selectedCommand = 0;
int pendingPointCost = 0;
int hintState = 16;

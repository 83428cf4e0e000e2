#include "screens/blackboard.h"

int boardOut = 0;
int boardOverlayOpen = 0;

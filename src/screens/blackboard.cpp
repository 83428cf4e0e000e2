#include "screens/blackboard.h"

int boardOverlayOpen = 0;

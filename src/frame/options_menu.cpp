#include "frame/options_menu.h"

int optionsOpen = 0;

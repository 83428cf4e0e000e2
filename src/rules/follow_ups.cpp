#include "rules/follow_ups.h"

int idleDeadline = 0;

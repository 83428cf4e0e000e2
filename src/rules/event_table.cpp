#include "rules/event_table.h"

int commandId = -1;

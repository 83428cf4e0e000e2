#include "rules/parameter_table.h"

// Index 0 marks a level rise and 1 to 6 the stats; 1 means up, -1 down, 0 unchanged.
int statChangeMarks[7] = {0, 0, 0, 0, 0, 0, 0};
int statChangeTimer = 0;

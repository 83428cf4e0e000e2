// The 42 commands of the command panel: labels, pointer labels, the level that unlocks
// each and the point costs of the twelve that cost points, which depend on the kind.
#pragma once

struct FreeCommand {
    const char* panelLabel;
    const char* pointerLabel;
    int level;
};

struct PointCommand {
    const char* panelLabel[3]; // by kind
    const char* pointerLabel[3];
    int level;
    int cost[3];
};

// Commands 1 to 30 and 31 to 42, by command number minus 1 and minus 31.
extern const FreeCommand freeCommands[30];
extern const PointCommand pointCommands[12];

// The points a command costs the current creature's kind; 0 for free commands. A point
// command with an unknown kind reports "NP USE ERROR" twice and costs 0.
int CommandPointCost(int command);

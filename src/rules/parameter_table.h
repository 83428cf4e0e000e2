// The parameter table: the stat changes a finished scene brings.
#pragma once

// One mark per value of the stats block (level, hp, points, blackMarks, whiteMarks,
// hiddenPoints, alignment): +1 went up, -1 went down, 0 none; the status panel blinks them.
extern int statChangeMarks[7];
// 0 while no marks blink; otherwise the blink phase, advanced by the status panel.
extern int statChangeTimer;

// The values one reaction hands between the tiers on its way from a click to a scene and
// back to the status panel: the command the player holds, the command id waiting for the
// chooser and the marks of the stats the scene changed. The command panel, the body hit
// test, the follow-ups and the parameter table all write them, so they live below all of
// them.
#pragma once

// 0 none, 1 to 42 a command, 70 to 72 the pointer over a visiting creature.
extern int selectedCommand;
// The command id a producer has set for the chooser; -1 for none.
extern int commandId;
// One mark per stat, in record order from level: +1 rose, -1 fell, 0 none.
extern int statChangeMarks[7];
// 0 while no marks blink, else the blink phase (the status panel advances it).
extern int statChangeTimer;

// No marks and no blink.
void ClearStatChanges();

// No command held, no command id, no marks.
void InitPlayState();

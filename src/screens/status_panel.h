// The status panel at the top left of the command view: name, level and the other values
// of the creature, with the marks of a scene's changes blinking beside them.
#pragma once

// Draws the panel, stores the alignment recomputed from the two mark counters in the
// record, and advances the blink of the change marks, clearing them when it ends.
void DrawStatusPanel();

// The notice of the very first run, agreed to by clicking one of the creatures.
#pragma once

// The launch notice's step function (steps 0 to 4); returns how many steps to move.
int LaunchNoticeStep(int step);

// The event table: which scene answers a command id.
#pragma once

// The command id a producer has set for the chooser; -1 for none.
extern int commandId;

// funyamo-lint --facts: what the game reads and knows of each creature, for tools that play
// its rules outside the game (tools/content/simulate_balance.py).
#pragma once

#include <string>

// A JSON object of the game folder in the working directory, plain or packed:
//   "levels": for levels 1 to 5, the hp cap, the commands unlocked ("commands", 1 to 42),
//       and for levels 1 to 4 the sum of both marks that raises the level ("marksToRise")
//       and the hp the next level starts with ("hpAfterRise");
//   "kinds": for kinds 0 to 2, the scene folder's name, the regions of the body, the point
//       costs of commands 31 to 42 ("pointCosts", keyed by command), the event and parameter
//       tables ("events", "parameters": the file and its rows as the game's reader reads
//       them, up to the last that holds a value), and the command ids the program can
//       produce ("producibleIds", by level 1 to 5).
// tablesRead is false when a table file cannot be read; its rows are then empty.
std::string GameFactsJson(bool* tablesRead);

// One scene script, loaded through the game's own loader into the interpreter's buffer and
// read with the game's keyword table and argument readers.
#pragma once

#include <string>
#include <vector>

#include "findings.h"

struct CommandRow;

// One command of a cycle of the command pass, as the game reads it.
struct ParsedCommand {
    const CommandRow* row;
    int start;        // where its keyword starts
    int end;          // after its layer digits, separator and arguments
    int value;        // its first int argument
    std::string name; // its first name argument (Shift-JIS)
    int layer;        // its layer, -1 for none or out of range
    bool runs;        // the game runs its handler: arguments read, layer in range
};

// What one "@@" runs: the keywords found in table order, each where the one before it left
// the script, as the command pass tests them.
struct Cycle {
    std::vector<ParsedCommand> commands;
    int end; // where the script goes on
    struct Problem {
        int position;
        std::string message;
    };
    std::vector<Problem> problems;
};

// Reads the cycle of the "@@" at position of the loaded script.
Cycle ParseCycle(int position);

// What the checks across scenes and tables need to know of a scene.
struct SceneFacts {
    int kind;
    int scene;
    std::string path;
    struct Use {
        int value;        // a scene number
        std::string name; // a picture name below "PAMU\ch\"
        int line;
    };
    std::vector<Use> chains;        // "ec" targets
    std::vector<Use> layerPictures; // "ch_load_" names that can be up when the scene ends
    std::vector<Use> loads;         // every "ch_load_" of a name
    int endLine;                    // the first "ee", 0 when there is none
};

// Loads scene number scene of a kind (0 to 2) and reports what is wrong in it; false when
// the game could not load it (reported).
bool CheckScene(Findings& findings, int kind, int scene, SceneFacts* facts);

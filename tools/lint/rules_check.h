// The checks across one creature's scenes and tables: scenes that the tables, the chains
// and the program name; parameter rows for the scenes that end in the command view; event
// rows for every command id the program can produce at each level; layer pictures.
#pragma once

#include <map>
#include <string>

#include "findings.h"
#include "scene_check.h"
#include "table_check.h"

struct KindFacts {
    int kind;
    std::string folder;               // "KEMU\event_pafu"
    std::map<int, SceneFacts> scenes; // every scene file of the folder that loads
    bool tablesRead;
    const char* eventFile;
    const char* parameterFile;
    TableFacts events;
    TableFacts parameters;
};

void CheckKind(Findings& findings, const KindFacts& kind);

// funyamo-lint: checks a game folder, plain or packed, before a player meets its mistakes.
//   funyamo-lint [--json] GAME_DIR
//   funyamo-lint --facts GAME_DIR
// Prints each problem as "file:line: message" (the file as the game names it), or a JSON
// array with --json; exits 1 when it found any, 0 when none, 2 on a usage error. With
// --facts it checks nothing and prints what the game reads and knows of each creature as
// JSON (see facts.h); exits 1 when a table cannot be read.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "facts.h"
#include "findings.h"
#include "lint.h"

int main(int argc, char** argv) {
    bool json = false;
    bool facts = false;
    bool usable = true;
    const char* dir = nullptr;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--json") == 0)
            json = true;
        else if (std::strcmp(argv[i], "--facts") == 0)
            facts = true;
        else if (argv[i][0] != '-' && !dir)
            dir = argv[i];
        else
            usable = false;
    }
    if (!dir || !usable) {
        std::fprintf(stderr,
                     "usage: funyamo-lint [--json] GAME_DIR\n"
                     "Checks the scenes, tables, pictures, sounds and tunes of a game folder\n"
                     "(PAMU and KEMU, or PAMU.PKX and KEMU.PKX) and prints each problem as\n"
                     "file:line: message. Exit code 1 when it found any, 0 when none.\n"
                     "       funyamo-lint --facts GAME_DIR\n"
                     "Prints as JSON what the game reads and knows of each creature: its\n"
                     "event and parameter table rows as the game reads them, the command\n"
                     "ids it can produce by level, hp caps, level-up marks, the commands\n"
                     "each level unlocks and the point costs. Exit code 1 when a table\n"
                     "cannot be read.\n");
        return 2;
    }
    if (chdir(dir) != 0) {
        std::fprintf(stderr, "funyamo-lint: cannot enter %s\n", dir);
        return 2;
    }
    UseGameFileLayer();
    if (facts) {
        bool tablesRead = false;
        std::fputs(GameFactsJson(&tablesRead).c_str(), stdout);
        return tablesRead ? 0 : 1;
    }
    Findings findings;
    LintGameFolder(findings);
    const std::string out = json ? FindingsJson(findings) : FindingsText(findings);
    std::fputs(out.c_str(), stdout);
    return findings.list.empty() ? 0 : 1;
}

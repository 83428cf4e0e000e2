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
#include "text_width.h"

namespace {

// The help text; the manual page's options are made from it.
const char Usage[] =
    "usage: funyamo-lint [--json] GAME_DIR\n"
    "       funyamo-lint --facts GAME_DIR\n"
    "Checks the scenes, tables, pictures, sounds and tunes of a game folder\n"
    "(PAMU and KEMU, or PAMU.PKX and KEMU.PKX) and prints each problem as\n"
    "file:line: message. Exit code 1 when it found any, 0 when none, 2 on a usage error.\n"
    "\n"
    "  --json             the problems as a JSON array of objects with file, line and\n"
    "                     message (line 0 when the problem is the whole file)\n"
    "  --facts            check nothing; print as JSON what the game reads and knows of\n"
    "                     each creature: its event and parameter table rows as the game\n"
    "                     reads them, the command ids it can produce by level, hp caps,\n"
    "                     level-up marks, the commands each level unlocks and the point\n"
    "                     costs (exit code 1 when a table cannot be read)\n"
    "  --help             this text\n";

} // namespace

int main(int argc, char** argv) {
    bool json = false;
    bool facts = false;
    bool usable = true;
    const char* dir = nullptr;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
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
        std::fputs(Usage, stderr);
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
    if (!TextFontsReady())
        std::fputs("funyamo-lint: no Japanese Gothic font is installed, so the widths of texts "
                   "were not measured (install fonts-ipafont-gothic)\n",
                   stderr);
    const std::string out = json ? FindingsJson(findings) : FindingsText(findings);
    std::fputs(out.c_str(), stdout);
    return findings.list.empty() ? 0 : 1;
}

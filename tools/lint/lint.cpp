/*
 * Drives the whole check. It first clears cached lookups. Then, for each of the three kinds, it
 * lists the scene folder, checks each ev_N.txt scene and both tables, and hands the gathered
 * KindFacts to CheckKind. The program's own media and the archives in the working directory are
 * checked last.
 */
#include "lint.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "kit/archive/archive.h"
#include "kit/files.h"
#include "kit/kit.h"
#include "media_check.h"
#include "rules/event_table.h"
#include "rules/parameter_table.h"
#include "rules_check.h"
#include "script/script_file.h"

namespace {

// The scene number of a file named "ev_N.txt" (any case, N as the game formats it), or 0.
int SceneOfName(const std::string& name) {
    // Eight characters is the shortest name that fits: "ev_", one digit, ".txt".
    const size_t length = name.size();
    if (length < 8 || strncasecmp(name.c_str(), "ev_", 3) != 0 ||
        strcasecmp(name.c_str() + length - 4, ".txt") != 0)
        return 0;
    // The digits lie between the prefix and the extension; "EV_12.TXT" (length 9) gives "12", and
    // so 12.
    const std::string digits = name.substr(3, length - 7);
    // A leading zero rejects "ev_01.txt", as the game never names a scene so; nine digits at most
    // keep atoi within int.
    if (digits.empty() || digits.size() > 9 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::atoi(digits.c_str());
}

void CheckKindFolder(Findings& findings, int kind) {
    KindFacts k;
    k.kind = kind;
    char folder[100];
    std::snprintf(folder, sizeof folder, "KEMU\\event_%s", SceneKindFolders[kind]);
    k.folder = folder;
    std::vector<std::string> names;
    if (!ListContentFolder(folder, &names))
        Report(findings, folder, 0, "the scene folder does not exist");
    for (const std::string& name : names) {
        const int scene = SceneOfName(name);
        SceneFacts facts;
        // Only scenes that CheckScene accepts are kept in k.scenes, which later checks treat as
        // the scenes that exist.
        if (scene > 0 && CheckScene(findings, kind, scene, &facts))
            k.scenes[scene] = facts;
    }
    k.eventFile = EventTableFiles[kind];
    k.parameterFile = ParameterTableFiles[kind];
    // The && stops at the first table that fails to read, so the parameter table is then not
    // checked at all; tablesRead also needs both tables read without misreads.
    k.tablesRead = CheckTable(findings, k.eventFile, EventRows, EventColumns, true, &k.events) &&
                   CheckTable(findings, k.parameterFile, ParameterRows, ParameterColumns, false,
                              &k.parameters) &&
                   !k.events.misread && !k.parameters.misread;
    CheckKind(findings, k);
}

// The archives of the game folder: one beside a loose folder of the same name hides it (the
// game reads the archive alone), and one of another name is never read.
void CheckArchives(Findings& findings) {
    DIR* dir = opendir(".");
    if (!dir)
        return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir))
        names.push_back(entry->d_name);
    closedir(dir);
    for (const std::string& name : names) {
        // At least one character must come before the case-insensitive ".PKX".
        if (name.size() < 5 || strcasecmp(name.c_str() + name.size() - 4, ".PKX") != 0)
            continue;
        const std::string folder = name.substr(0, name.size() - 4);
        if (strcasecmp(folder.c_str(), "PAMU") != 0 && strcasecmp(folder.c_str(), "KEMU") != 0) {
            Report(findings, name, 0,
                   "the game never reads this archive: it reads PAMU.PKX and KEMU.PKX, one for "
                   "each folder; pack PAMU and KEMU each on its own (funyamo-pack pack PAMU -o "
                   "PAMU.PKX)");
            continue;
        }
        struct stat info;
        // The loose folder is looked for in the working directory, under the archive's name
        // without its extension.
        if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            Report(findings, name, 0,
                   "the archive hides the folder " + folder +
                       ": the game reads every file below it from the archive, so edits to "
                       "the loose files are not seen; remove the archive or pack the folder "
                       "again");
    }
}

} // namespace

void UseGameFileLayer() {
    SetArchiveExtension("PKX");
    SetArchiveKey(GameArchiveKey());
    SetArchiveLookup(1);
}

void LintGameFolder(Findings& findings) {
    // Results cached by an earlier check must not carry over into this folder.
    ForgetContentLookups();
    for (int kind = 0; kind < 3; kind++)
        CheckKindFolder(findings, kind);
    CheckProgramMedia(findings);
    CheckArchives(findings);
}

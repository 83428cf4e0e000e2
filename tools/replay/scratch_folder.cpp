#include "scratch_folder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "kit/base/sjis.h"

namespace fs = std::filesystem;

namespace {

// The player's own files, whatever the letter case they were made with: the window
// remembers its size in window.txt, which a preview must not change either.
bool IsPlayersFile(const fs::path& name) {
    const std::string upper = UpperCaseName(name.string(), false);
    return upper == "SAVE" || upper == "SYSTEM.DAT" || upper == "WINDOW.TXT";
}

} // namespace

bool EnterScratchFolder(std::string* scratch) {
    // In the system's folder for temporary files, the one the user names first.
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern =
        std::string(temporary && *temporary ? temporary : "/tmp") + "/funyamo-preview-XXXXXX";
    if (!mkdtemp(&pattern[0])) {
        std::perror("funyamo-replay: scratch folder");
        return false;
    }
    *scratch = pattern;
    std::error_code error;
    const fs::path game = fs::current_path(error);
    for (const fs::directory_entry& entry : fs::directory_iterator(game, error)) {
        const fs::path target = fs::path(*scratch) / entry.path().filename();
        if (IsPlayersFile(entry.path().filename()))
            fs::copy(entry.path(), target, fs::copy_options::recursive, error);
        else
            fs::create_symlink(entry.path(), target, error);
        if (error)
            break;
    }
    // A game folder without a save folder still saves the preview's creature, in the copy.
    bool hasSaveFolder = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(*scratch, error))
        hasSaveFolder =
            hasSaveFolder || UpperCaseName(entry.path().filename().string(), false) == "SAVE";
    if (!error && !hasSaveFolder)
        fs::create_directory(fs::path(*scratch) / "save", error);
    if (error || chdir(scratch->c_str()) != 0) {
        std::fprintf(stderr, "funyamo-replay: cannot prepare the scratch folder %s: %s\n",
                     scratch->c_str(), error ? error.message().c_str() : "cannot enter it");
        RemoveScratchFolder(*scratch);
        return false;
    }
    return true;
}

void RemoveScratchFolder(const std::string& scratch) {
    std::error_code error;
    // remove_all removes links themselves, not the folders they point to.
    fs::remove_all(scratch, error);
}

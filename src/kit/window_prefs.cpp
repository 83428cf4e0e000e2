/*
 * Reads and writes the window's settings as "name value" lines. The prefsFields table ties each
 * name to a WindowPrefs member and its allowed range, and both ParseWindowPrefs and
 * FormatWindowPrefs walk it, so a new setting needs only a row there. Reading resolves the file in
 * the game folder, reads at most MaxPrefsBytes and hands each line to ParseLine. Writing formats
 * every field in table order and replaces the file whole.
 */
#include "kit/window_prefs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/files.h"
#include "kit/kit.h"

const char WindowPrefsFile[] = "window.txt";

namespace {

// More than any hand-written file needs; the rest of a larger one is not read.
constexpr size_t MaxPrefsBytes = 4096;

// One row serves both directions: the member pointer is read when formatting and written when
// parsing. The lowest and highest values are both allowed.
struct PrefsField {
    const char* name;
    int WindowPrefs::*value;
    int lowest;
    int highest;
};
const PrefsField prefsFields[] = {
    {"scale", &WindowPrefs::scale, 1, MaxWindowScale},
    {"maximized", &WindowPrefs::maximized, 0, 1},
    {"fullscreen", &WindowPrefs::fullscreen, 0, 1},
    {"smooth", &WindowPrefs::smooth, 0, 1},
};

// A line counts only when it holds exactly two words and the second is a whole decimal number.
// "scale 3" sets scale. "scale 3 x" is dropped because a third word fills rest. "scale 3x" is
// dropped because strtol stops at the x. "scale 9" is dropped because 9 is above MaxWindowScale.
void ParseLine(const std::string& line, WindowPrefs* prefs) {
    char name[32];
    char value[32];
    char rest[2];
    if (std::sscanf(line.c_str(), "%31s %31s %1s", name, value, rest) != 2)
        return;
    char* end = nullptr;
    const long number = std::strtol(value, &end, 10);
    if (*end != '\0')
        return;
    for (const PrefsField& field : prefsFields)
        if (std::strcmp(name, field.name) == 0 && number >= field.lowest && number <= field.highest)
            prefs->*field.value = static_cast<int>(number);
}

} // namespace

WindowPrefs ParseWindowPrefs(const std::string& text) {
    WindowPrefs prefs{};
    size_t start = 0;
    // A last line without a newline is still parsed. A "\r" left by CRLF endings is skipped by
    // sscanf as white space. A name given twice keeps its last valid value.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        ParseLine(text.substr(start, end - start), &prefs);
        start = end + 1;
    }
    return prefs;
}

std::string FormatWindowPrefs(const WindowPrefs& prefs) {
    std::string text;
    for (const PrefsField& field : prefsFields)
        text += std::string(field.name) + " " + std::to_string(prefs.*field.value) + "\n";
    return text;
}

// A file that cannot be found or read gives all 0, and scale 0 means no remembered step.
WindowPrefs ReadWindowPrefs() {
    const std::string path = ResolvePlainPath(WindowPrefsFile);
    std::vector<unsigned char> bytes;
    if (path.empty() || !ReadDiskFile(path, &bytes, FileCap{MaxPrefsBytes, true}))
        return WindowPrefs{};
    return ParseWindowPrefs(std::string(bytes.begin(), bytes.end()));
}

bool WriteWindowPrefs(const WindowPrefs& prefs) {
    // When the folder's file cannot be resolved, the bare file name is written instead.
    // ReplacePlainFile reports success as 1.
    std::string path = ResolvePlainPath(WindowPrefsFile);
    if (path.empty())
        path = WindowPrefsFile;
    // Replaced as the saves are, so that a link planted in the folder is never written
    // through.
    const std::string text = FormatWindowPrefs(prefs);
    return ReplacePlainFile(path.c_str(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size())) == 1;
}

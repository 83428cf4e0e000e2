// The window's own settings file, "window.txt" beside system.dat in the game folder: a few
// "name value" lines the player may edit. It is the window's, not the game's: system.dat
// keeps its fixed format, and the headless twin never reads or writes this file.
#pragma once

#include <string>

constexpr int MaxWindowScale = 8;
extern const char WindowPrefsFile[];

struct WindowPrefs {
    int scale;      // whole step of the windowed size, 1 to MaxWindowScale; 0: none yet
    int maximized;  // 0 or 1
    int fullscreen; // 0 or 1: borderless over the whole display
    int smooth;     // 0 or 1: fill the window at the picture's aspect, filtered
};

// The settings a text holds. Unknown names and values out of range are passed over, so a
// damaged or hand-edited file gives the defaults (all 0) for what it does not say well.
WindowPrefs ParseWindowPrefs(const std::string& text);
std::string FormatWindowPrefs(const WindowPrefs& prefs);

// The game folder's file (any letter case), or all 0 when there is none.
WindowPrefs ReadWindowPrefs();
// Writes the file through a temporary file and a rename; false when it cannot.
bool WriteWindowPrefs(const WindowPrefs& prefs);

// Points where a watching tool (the replay runner) hears what the game does. Entries left
// unset are skipped; the game never depends on them.
#pragma once

struct GameObserver {
    void (*sceneLoaded)(int scene);
    void (*sceneEnded)(int scene);
    void (*slotWritten)(int slot);
    void (*settingsWritten)();
    // The frame loop has ended; shutdown follows.
    void (*loopEnded)();
};
extern GameObserver gameObserver;

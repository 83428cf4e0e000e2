// Start-up, the frame loop and shutdown.
#pragma once

// "ふにゃも日和 ver1.0b": the window caption, by which the game finds its own window.
extern const char GameTitle[];

// The step functions of the front screens: each takes the current step and returns how
// many steps to move. A screen without a step function stays on its step (tests replace
// them with their own).
struct ScreenSteps {
    int (*launchNotice)(int step); // steps 0 to 4
    int (*title)(int step);        // steps 0 to 26
    int (*dayGreeting)(int step);  // steps 0 to 3
};
extern ScreenSteps screenSteps;

// A start straight in play, for previewing a scene: the slot's record is read from its
// file (-1: no slot, kind 0), the view is the room (1) or command view (0), and the scene
// is requested at once. shownAsPlay 1 shows the creature, the controls and the command
// view's side panel as the title's scenes leave them for play; 0 keeps the start-up values,
// where nothing of the creature shows until a scene turns it on.
struct PlayStart {
    int scene;
    int slot;
    int viewMode;
    int shownAsPlay = 0;
};

// Runs the whole program on the kit chosen beforehand, from the launch notice or title,
// or straight in play when start is given; returns its exit code: -1 when the kit cannot
// start, 1 when another running game holds the game folder (told in a box), else 0.
int RunGame(const PlayStart* start = nullptr);

// Tells the player in a message box (and on standard error) why the game cannot start,
// with a UTF-8 text; returns the exit code, 1. The launcher's way to be seen, since a
// desktop entry shows nobody its standard error.
int TellStartProblem(const char* textUtf8);

// One frame of play (scene states 2 and 3).
void RunPlayFrame();

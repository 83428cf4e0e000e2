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
// is requested at once.
struct PlayStart {
    int scene;
    int slot;
    int viewMode;
};

// What a content author's preview adds to a PlayStart: the creature made when no slot is
// read (it plays in slot 0, so that saving it works), the branches forced, and the
// reloads while it plays.
constexpr int PreviewListCapacity = 64;
struct PreviewSetup {
    int kind = 0;  // 0 to 2
    int level = 1; // 1 to 5; hp and marks as a creature that reached it has them
    int sex = -1;  // 0 male, 1 female, -1 the slot's (male for a made creature)
    // The draws of the scene's "rand" commands, in order (0 to 99).
    int draws[PreviewListCapacity] = {};
    int drawCount = 0;
    // The answers to the scene's questions, in order: 1 left, 2 right. Each is given once
    // the question box has been up for PreviewAnswerFrames frames.
    int answers[PreviewListCapacity] = {};
    int answerCount = 0;
    // F5 reloads the tables and pictures (see ReloadContent).
    int reloadKey = 1;
};
constexpr int PreviewAnswerFrames = 30;

// Runs the whole program on the kit chosen beforehand, from the launch notice or title,
// or straight in play when start is given (a preview when preview is given too); returns
// its exit code: -1 when the kit cannot start, 1 when another running game holds the game
// folder (told in a box), else 0.
int RunGame(const PlayStart* start = nullptr, const PreviewSetup* preview = nullptr);

// RunGame in its three parts, for a host that plays many short runs on one start of the
// kit. OpenGame starts the kit and loads what every run shares (fonts, interface pictures,
// sound effects); it returns as RunGame does, and on anything but 0 the kit is closed.
// PlayGameRun plays one run from fresh game state: it reads the tables and system.dat,
// runs frames until the game ends or the kit reports the end, then stops the sounds and
// saves a creature in play. CloseGame lets go of the shared media and closes the kit.
int OpenGame();
void PlayGameRun(const PlayStart* start = nullptr, const PreviewSetup* preview = nullptr);
void CloseGame();

// Tells the player in a message box (and on standard error) why the game cannot start,
// with a UTF-8 text; returns the exit code, 1. The launcher's way to be seen, since a
// desktop entry shows nobody its standard error.
int TellStartProblem(const char* textUtf8);

// One frame of play (scene states 2 and 3).
void RunPlayFrame();

// Reads the event and parameter tables, the pictures of every layer (from the current
// view's folder), the room's background and the interface pictures again from disk; the
// scene about to start is read at its start anyway. Writes what was reloaded into report.
void ReloadContent(char* report, int size);
// Set by a watching tool: the next frame reloads the content, as F5 does in a preview.
extern int contentReloadRequested;
// What the last reload read, shown for a few seconds at the top of the window; "" for none.
extern char contentReloadReport[160];
// Reloads done since the game started.
extern int contentReloads;

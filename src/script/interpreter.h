// The scene interpreter's state: the scene running, its script and where it stands.
#pragma once

// 0 when no scene runs; any part starts a scene by storing its number while it is 0.
extern int sceneNumber;
// The scene that ended last.
extern int lastSceneNumber;
// Tick count after which the next idle scene is due; 0 while none is timed. The follow-ups
// set it; the interpreter clears it in every scene frame, so idle scenes count from a
// scene's end.
extern int idleDeadline;

// Start-up values of the interpreter.
void InitInterpreter();

// The interpreter's once-per-frame step: loads the script of sceneNumber when it is not
// loaded yet, then counts down a wait, runs commands up to the next pause or types two
// bytes of text, and advances the stage. With no scene it returns to the room view once
// the command view has been left alone for ten seconds.
void RunSceneFrame();

// Ends the running scene: remembers it as lastSceneNumber, resets the background, the text
// style and the fade speed. Also called by the options menu.
void EndScene();

// Where the interpreter stands, for reports to content authors: the scene requested or
// running (0 for none), the path of the last script it loaded as the game names it (""
// before any) and the file line of the command or text being run (0 while no script is
// loaded).
struct ScenePlace {
    int scene;
    const char* path;
    int line;
};
ScenePlace CurrentScenePlace();

// Draws that the next "rand" commands take instead of random ones, in order, each 0 to 99
// as a random draw gives; once they are used up, draws are random again. A preview forces
// them to show each branch of a scene. InitInterpreter keeps them.
constexpr int ForcedDrawCapacity = 64;
void ForceSceneDraws(const int* draws, int count);

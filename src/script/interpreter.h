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

// The scene interpreter's state: the scene running, its script and where it stands.
#pragma once

constexpr int ScriptBufferSize = 20000;
constexpr int LoopDepth = 15;

// 0 when no scene runs; any part starts a scene by storing its number while it is 0.
extern int sceneNumber;
// The scene that ended last.
extern int lastSceneNumber;
// Tick count after which the next idle scene is due; 0 while none is timed. The follow-ups
// set it; the interpreter clears it in every scene frame, so idle scenes count from a
// scene's end.
extern int idleDeadline;

struct InterpreterState {
    char scriptBuffer[ScriptBufferSize];
    int scriptLength; // nonzero once the script of sceneNumber is loaded
    int scriptPosition;
    int waitFrames;
    int conditionFlag;
    int loopStart[LoopDepth];
    int loopCount[LoopDepth];
    int loopTop; // -1 when no loop is open
    char workText[1000];
    int argumentValue;
    double argumentDecimal;
};
extern InterpreterState interpreter;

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

// The argument readers of the commands. Each reads from scriptPosition up to the closing
// ";" and leaves scriptPosition after it. An argument that runs past the end of the script
// is reported and ends the scene; the reader then returns false.
//
// Int: a "-" anywhere makes the value negative, every other byte adds as a digit.
bool ReadIntArgument();
// Decimal: digits before "." are the whole part, after it the fraction; "-" as above.
bool ReadDecimalArgument();
// Name: the bytes into workText, zero-terminated. A name longer than fieldSize - 1 bytes,
// or than workText holds, is reported and returns false with the scene still running: the
// command that reads it is ignored.
bool ReadNameArgument(int fieldSize);

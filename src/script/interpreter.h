// The scene interpreter's state: the scene running, its script and where it stands.
#pragma once

constexpr int ScriptBufferSize = 20000;
constexpr int LoopDepth = 15;

// 0 when no scene runs; any part starts a scene by storing its number while it is 0.
extern int sceneNumber;
// The scene that ended last.
extern int lastSceneNumber;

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

// Inside the interpreter: its state and the argument readers that the command handlers and
// the content checker use. The rest of the game sees only script/interpreter.h.
#pragma once

#include "script/interpreter.h"

constexpr int ScriptBufferSize = 20000;
constexpr int LoopDepth = 15;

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

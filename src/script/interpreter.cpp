#include "script/interpreter.h"

int sceneNumber = 0;
int lastSceneNumber = 0;
InterpreterState interpreter;

void InitInterpreter() {
    sceneNumber = 0;
    lastSceneNumber = 0;
    interpreter = InterpreterState{};
    interpreter.loopTop = -1;
}

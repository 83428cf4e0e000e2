// The text and pacing commands: lines and pages, the click wait, the end of a scene, waits,
// chains, the text style and where text goes.
#include "frame/frame_state.h"
#include "frame/scene_states.h"
#include "rules/parameter_table.h"
#include "script/commands_local.h"
#include "script/interpreter.h"
#include "script/interpreter_local.h"
#include "script/stage.h"
#include "script/view_modes.h"

namespace {

void DefaultTextStyle() {
    stage.textFontIndex = 1;
    stage.textRed = 0;
    stage.textGreen = 0;
    stage.textBlue = 0;
}

// A cursor row past the last stops counting there: the next character overflows anyway.
void NextRow(int* row, int* column) {
    if (*row < TextRows)
        (*row)++;
    *column = 0;
}

} // namespace

void CommandNewLine(int) {
    NextRow(&stage.descriptionRow, &stage.descriptionColumn);
}

void CommandNewPage(int) {
    commandPass.clearDescription = 1;
    DefaultTextStyle();
}

void CommandClickWait(int) {
    if (input.leftClick == 0) {
        interpreter.scriptPosition = commandPass.commandStart;
        stage.clickWaitShown = 1;
    } else {
        stage.clickWaitShown = 0;
    }
}

void CommandEndOfScene(int) {
    commandPass.clearBalloon = 1;
    commandPass.clearDescription = 1;
    EndScene();
    // A scene ended in the command view during play changes the creature.
    if (frameState.sceneState >= PlayState && stage.viewMode == CommandView)
        ApplyParameterRow();
}

void CommandWait(int) {
    interpreter.waitFrames = interpreter.argumentValue;
}

void CommandChain(int) {
    sceneNumber = interpreter.argumentValue;
    lastSceneNumber = interpreter.argumentValue;
    interpreter.scriptLength = 0;
}

void CommandTextColour(int) {
    int colour[3];
    for (int& component : colour) {
        if (!ReadIntArgument())
            return;
        component = interpreter.argumentValue;
    }
    stage.textRed = colour[0];
    stage.textGreen = colour[1];
    stage.textBlue = colour[2];
}

void CommandTextSize(int) {
    stage.textFontIndex = interpreter.argumentValue;
}

void CommandTextDefault(int) {
    DefaultTextStyle();
}

void CommandTextToBalloon(int) {
    stage.textToBalloon = 1;
}

void CommandTextToDescription(int) {
    stage.textToBalloon = 0;
}

void CommandBalloonNewLine(int) {
    NextRow(&stage.balloonRow, &stage.balloonColumn);
}

void CommandBalloonNewPage(int) {
    commandPass.clearBalloon = 1;
}

#include "script/interpreter_local.h"

#include "frame/media.h"
#include "frame/observer.h"
#include "frame/sound_effects.h"
#include "kit/kit.h"
#include "script/commands_local.h"
#include "script/interpreter.h"
#include "script/script_file.h"
#include "script/stage.h"
#include "script/view_modes.h"
#include "script/views.h"

int sceneNumber = 0;
int lastSceneNumber = 0;
int idleDeadline = 0;
InterpreterState interpreter;

namespace {

// The command view goes back to the room view after this long without a scene or a click.
constexpr int RoomViewReturnMs = 10000;

// "バールンバッファオーバー"
const char BalloonOverflow[] = "\x83\x6f\x81\x5b\x83\x8b\x83\x93\x83\x6f\x83\x62\x83\x74\x83\x40"
                               "\x83\x49\x81\x5b\x83\x6f\x81\x5b";
// "説明文バッファオーバー"
const char DescriptionOverflow[] = "\x90\xe0\x96\xbe\x95\xb6\x83\x6f\x83\x62\x83\x74\x83\x40"
                                   "\x83\x49\x81\x5b\x83\x6f\x81\x5b";

// Writes the two bytes at scriptPosition at a grid's cursor in the current text style;
// false when the cursor has left the grid.
bool PutText(TextCell grid[TextRows][TextColumns], int row, int column) {
    if (row < 0 || row >= TextRows || column < 0 || column + 1 >= TextColumns)
        return false;
    const int font = stage.textFontIndex >= 0 && stage.textFontIndex <= 4 ? stage.textFontIndex : 1;
    const int colour[3] = {stage.textRed, stage.textGreen, stage.textBlue};
    unsigned char rgb[3];
    for (int i = 0; i < 3; i++)
        rgb[i] = static_cast<unsigned char>(colour[i] >= 0 && colour[i] <= 255 ? colour[i] : 0);
    for (int i = 0; i < 2; i++)
        grid[row][column + i] =
            TextCell{static_cast<unsigned char>(ScriptByte(interpreter.scriptPosition + i)),
                     static_cast<unsigned char>(font), rgb[0], rgb[1], rgb[2]};
    return true;
}

// Types the next two bytes of the script into the balloon or the description box.
void TextStep() {
    if (stage.textDelayCounter >= 1) {
        stage.textDelayCounter--;
        return;
    }
    stage.textDelayCounter = stage.textDelay;
    InterpreterState& s = interpreter;
    // A script ends with "ee"; one that runs out of bytes ends here.
    if (s.scriptPosition >= s.scriptLength) {
        EndSceneWithError("no_ee_error", s.scriptPosition);
        return;
    }
    if (stage.textToBalloon == 1) {
        if (!PutText(stage.balloonText, stage.balloonRow, stage.balloonColumn)) {
            ShowMessageBox(1, BalloonOverflow, "ERROR");
            EndScene();
        }
        stage.balloonColumn += 2;
    } else {
        if (!IsSoundPlaying(SoundEffects[TypingSound]))
            PlaySound(SoundEffects[TypingSound], 3, 1);
        if (!PutText(stage.descriptionText, stage.descriptionRow, stage.descriptionColumn)) {
            ShowMessageBox(0, DescriptionOverflow, "ERROR");
            EndScene();
        }
        stage.descriptionColumn += 2;
    }
    s.scriptPosition += 2;
}

void ReturnToRoomViewWhenIdle(int now) {
    if (TickDifference(now, stage.lastActivityMs) > RoomViewReturnMs &&
        stage.viewMode == CommandView)
        EnterRoomView();
}

} // namespace

void InitInterpreter() {
    sceneNumber = 0;
    lastSceneNumber = 0;
    idleDeadline = 0;
    interpreter = InterpreterState{};
    for (int& start : interpreter.loopStart)
        start = -1;
    interpreter.loopTop = -1;
}

void RunSceneFrame() {
    const int now = GetTickMs();
    if (stage.lastActivityMs == 0)
        stage.lastActivityMs = now;
    if (stage.questionState == 3 && stage.answer != 0)
        stage.questionState = 0;
    if (sceneNumber == 0) {
        ReturnToRoomViewWhenIdle(now);
        return;
    }
    stage.lastActivityMs = now;
    idleDeadline = 0;
    InterpreterState& s = interpreter;
    const int loading = s.scriptLength == 0;
    if (loading && LoadScript() != ScriptLoad::Loaded)
        return;
    if (s.waitFrames > 0) {
        s.waitFrames--;
    } else if (AtCommand(s.scriptPosition)) {
        RunCommandPass(loading);
        // The counter counts down to 0; below that it would change nothing.
        if (commandPass.pause) {
            if (stage.textDelayCounter > 0)
                stage.textDelayCounter--;
        } else if (s.scriptLength != 0) {
            TextStep();
        }
    } else {
        TextStep();
    }
    AdvanceStage();
}

void EndScene() {
    const int ended = sceneNumber;
    InterpreterState& s = interpreter;
    lastSceneNumber = sceneNumber;
    sceneNumber = 0;
    s.waitFrames = 0;
    s.scriptLength = 0;
    // The launch notice and the title leave their pictures where their scenes put them:
    // the creatures they ask to be clicked and the slot panel behind the row texts stay
    // under the program's fixed rectangles.
    if (stage.viewMode == CommandView || stage.guestId != 0)
        stage.motionStopLevel = 1;
    ResetBackground();
    stage.textFontIndex = 1;
    stage.textRed = 0;
    stage.textGreen = 0;
    stage.textBlue = 0;
    stage.fadeSpeed = 10;
    // A scene cut short while the description box typed must not leave it sounding.
    if (IsSoundPlaying(SoundEffects[TypingSound]))
        StopSound(SoundEffects[TypingSound]);
    if (ended != 0 && gameObserver.sceneEnded)
        gameObserver.sceneEnded(ended);
}

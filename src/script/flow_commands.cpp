// Control flow: loops, the random draw and its blocks, the sex tests, the question and its
// answer blocks. Branches skip forward to a marker; loops jump back.
#include <climits>
#include <cstring>

#include "frame/frame_state.h"
#include "frame/media.h"
#include "frame/sound_effects.h"
#include "kit/kit.h"
#include "save/slots.h"
#include "script/command_table.h"
#include "script/commands_local.h"
#include "script/interpreter_local.h"
#include "script/script_file.h"
#include "script/stage.h"

namespace {

// Whether byte c starts a double-byte character of the script's text.
bool IsLeadByte(int c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF);
}

// Moves forward to the next marker and stops on its first "@"; the pass then runs the
// marker as a command. A marker that never comes ends the scene.
void SkipTo(const char* marker) {
    InterpreterState& s = interpreter;
    const int found = FindMarker(s.scriptPosition, marker);
    if (found < 0) {
        s.scriptPosition = s.scriptLength;
        EndSceneWithError("skip_error", commandPass.commandStart);
        return;
    }
    s.scriptPosition = found;
}

int forcedDraws[ForcedDrawCapacity];
int forcedDrawCount;
int forcedDrawsUsed;

// 0 male, 1 female; a creature is taken as male while no slot is chosen.
int CurrentSex() {
    if (currentSlot < 0 || currentSlot >= SlotCount)
        return 0;
    return slotRecords[currentSlot].sex;
}

} // namespace

// The search steps over whole characters: many double-byte ones end in "@" (the full-width
// space is 0x81 0x40), and a marker found inside one would leave the next command's name to
// be typed out.
int FindMarker(int position, const char* marker) {
    const int length = static_cast<int>(std::strlen(marker));
    int at = position;
    while (!ScriptMatches(at, marker, length)) {
        if (at >= interpreter.scriptLength)
            return -1;
        at += IsLeadByte(ScriptByte(at)) ? 2 : 1;
    }
    return at;
}

void CommandLoopStart(int) {
    InterpreterState& s = interpreter;
    if (s.loopTop == LoopDepth - 1) {
        EndSceneWithError("l_stack_over", commandPass.commandStart);
        return;
    }
    s.loopTop++;
    s.loopStart[s.loopTop] = s.scriptPosition;
}

void CommandLoopEnd(int) {
    InterpreterState& s = interpreter;
    if (s.loopTop < 0) {
        ShowMessageBox(1, "l_stack_error", "error");
        frameState.endRequested = 1;
        return;
    }
    int& count = s.loopCount[s.loopTop];
    // A loop arrives here first with its count at 0 or below: the count is read then.
    bool read = false;
    if (count <= 0) {
        if (!ReadIntArgument())
            return;
        count = s.argumentValue;
        read = true;
    }
    if (count > INT_MIN)
        count--;
    if (count > 0) {
        s.scriptPosition = s.loopStart[s.loopTop];
        return;
    }
    if (!read && !ReadIntArgument())
        return;
    s.loopTop--;
}

void ForceSceneDraws(const int* draws, int count) {
    forcedDrawCount = count < 0 ? 0 : count > ForcedDrawCapacity ? ForcedDrawCapacity : count;
    for (int i = 0; i < forcedDrawCount; i++)
        forcedDraws[i] = draws[i];
    forcedDrawsUsed = 0;
}

void CommandRandomDraw(int) {
    const int draw =
        forcedDrawsUsed < forcedDrawCount ? forcedDraws[forcedDrawsUsed++] : RandomUpTo(99);
    interpreter.conditionFlag = draw < interpreter.argumentValue ? 1 : 0;
}

void CommandTrueStart(int) {
    if (interpreter.conditionFlag == 0)
        SkipTo(TrueEndMarker);
}

void CommandFalseStart(int) {
    if (interpreter.conditionFlag == 1)
        SkipTo(FalseEndMarker);
}

void CommandMarker(int) {}

void CommandIfFemale(int) {
    if (CurrentSex() != 1)
        SkipTo(NextCommandMarker);
}

void CommandIfMale(int) {
    if (CurrentSex() != 0)
        SkipTo(NextCommandMarker);
}

void CommandQuestion(int) {
    char question[sizeof stage.questionText];
    char left[sizeof stage.answerLeftText];
    char right[sizeof stage.answerRightText];
    struct Text {
        char* copy;
        int size;
    };
    const Text texts[3] = {{question, sizeof question}, {left, sizeof left}, {right, sizeof right}};
    // All three texts are read even when one is too long, so the script goes on after them.
    bool fits = true;
    for (const Text& t : texts) {
        if (ReadNameArgument(t.size)) {
            std::strcpy(t.copy, interpreter.workText);
            continue;
        }
        if (interpreter.scriptLength == 0)
            return;
        fits = false;
    }
    // A question not asked has no answer: the answer blocks after it play neither branch
    // instead of the one an earlier question chose.
    if (!fits) {
        stage.answer = 0;
        return;
    }
    std::strcpy(stage.questionText, question);
    std::strcpy(stage.answerLeftText, left);
    std::strcpy(stage.answerRightText, right);
    stage.questionState = 3;
    stage.answer = 0;
    stage.questionPending = 1;
    if (IsSoundPlaying(SoundEffects[ConfirmSound]))
        StopSound(SoundEffects[ConfirmSound]);
    PlaySoundEffect(QuestionSound);
}

void CommandLeftAnswerStart(int) {
    if (stage.answer != 1)
        SkipTo(LeftAnswerEndMarker);
}

void CommandRightAnswerStart(int) {
    if (stage.answer != 2)
        SkipTo(RightAnswerEndMarker);
}

/*
 * Runs the script's commands. A pass repeats cycles while the script stands on "@@", and each
 * cycle skips the marker and tests every row of commandTable in order. A matching row goes to
 * RunRow, which reads the layer digits, consumes the keyword, reads the argument into the
 * interpreter and calls the handler; the row's stop flag can end the pass. commandPass carries the
 * pause and the grid-clear flags between the handlers and this loop, and passRunning lets
 * CurrentScenePlace report the command's start while a pass runs.
 */
#include "script/commands_local.h"

#include "frame/media.h"
#include "frame/sound_effects.h"
#include "kit/kit.h"
#include "script/command_table.h"
#include "script/interpreter_local.h"
#include "script/script_file.h"
#include "script/stage.h"

// Reset at the start of each pass; its pause ends the pass, and its clear flags act at the end of
// a cycle.
CommandPass commandPass;

namespace {

// Short names that the table rows below use for the argument kinds.
constexpr Argument None = Argument::None, Int = Argument::Int, Decimal = Argument::Decimal,
                   Name = Argument::Name, Own = Argument::Own;

} // namespace

// The keywords in the order they are tested. Each test sees the position the handlers
// before it left, so commands written back to back without "@@" run in one cycle when they
// follow this order.
const CommandRow commandTable[] = {
    {"nl", 0, 2, 0, None, 0, CommandNewLine},
    {"np", 0, 2, 0, None, 0, CommandNewPage},
    {"pl", 0, 2, 0, None, 1, CommandClickWait},
    {"ee", 0, 2, 0, None, 1, CommandEndOfScene},
    {"wa", 0, 3, 0, Int, 1, CommandWait},
    {"ec", 0, 3, 0, Int, 1, CommandChain},
    {"mo_stop", 0, 8, 0, Int, 0, CommandMotionStop},
    {"bgm_ch", 0, 7, 0, Name, 0, CommandChangeMusic},
    {"se_b", 0, 5, 0, Int, 0, CommandPlayEffect},
    {"se_l", 0, 5, 0, Int, 0, CommandLoopEffect},
    {"se_s", 0, 5, 0, Int, 0, CommandStopEffect},
    {"fcolor", 0, 7, 0, Own, 0, CommandTextColour},
    {"fsize", 0, 6, 0, Int, 0, CommandTextSize},
    {"fdef", 0, 4, 0, None, 0, CommandTextDefault},
    {"loop_s", 0, 6, 0, None, 0, CommandLoopStart},
    {"loop_e", 0, 7, 0, Own, 0, CommandLoopEnd},
    {"rand", 0, 5, 0, Int, 0, CommandRandomDraw},
    {"true_s", 0, 6, 0, None, 0, CommandTrueStart},
    {"false_s", 0, 7, 0, None, 0, CommandFalseStart},
    {"true_e", 0, 6, 0, None, 0, CommandMarker},
    {"false_e", 0, 7, 0, None, 0, CommandMarker},
    {"if_female", 0, 9, 0, None, 0, CommandIfFemale},
    {"if_male", 0, 7, 0, None, 0, CommandIfMale},
    {"ch_load_", 0, 11, 1, Name, 0, CommandLoadLayer},
    {"ch_px_", 0, 9, 1, Int, 0, CommandLayerX},
    {"ch_pxa", 0, 7, 0, Int, 0, CommandAllLayersX},
    {"ch_py_", 0, 9, 1, Int, 0, CommandLayerY},
    {"ch_pya", 0, 7, 0, Int, 0, CommandAllLayersY},
    {"ch_vx_", 0, 9, 1, Int, 0, CommandLayerVelocityX},
    {"ch_vxa", 0, 7, 0, Int, 0, CommandAllLayersVelocityX},
    {"ch_vy_", 0, 9, 1, Int, 0, CommandLayerVelocityY},
    {"ch_vya", 0, 7, 0, Int, 0, CommandAllLayersVelocityY},
    {"ch_ex_", 0, 9, 1, Decimal, 0, CommandLayerScale},
    {"ch_exa", 0, 7, 0, Decimal, 0, CommandAllLayersScale},
    {"ch_an_", 0, 9, 1, Decimal, 0, CommandLayerAngle},
    {"ch_ana", 0, 7, 0, Decimal, 0, CommandAllLayersAngle},
    {"ch_tu_", 0, 8, 1, None, 0, CommandLayerTurn},
    {"ch_tua", 0, 6, 0, None, 0, CommandAllLayersTurn},
    {"ch_def", 0, 6, 0, None, 0, CommandLayersDefault},
    {"se_move", 0, 8, 0, Int, 0, CommandExtraGuestMotion},
    {"ge_speak", 0, 9, 0, Int, 0, CommandSpeakingGuest},
    {"ge_end", 0, 6, 0, None, 0, CommandGuestPictureBack},
    {"ge_ini", 0, 6, 0, None, 0, CommandGuestScene},
    {"ge_set", 0, 6, 0, None, 0, CommandSaveGuestPicture},
    {"ge_mo_stop", 0, 11, 0, Int, 0, CommandGuestMotionStop},
    {"ge_sit", 0, 7, 0, Int, 0, CommandGuestSits},
    {"ge_come", 0, 8, 0, Int, 0, CommandGuestComes},
    {"ge_fin", 0, 6, 0, None, 0, CommandGuestLeaves},
    {"bg_px", 0, 6, 0, Int, 0, CommandBackgroundX},
    {"bg_py", 0, 6, 0, Int, 0, CommandBackgroundY},
    {"bg_vx", 0, 6, 0, Int, 0, CommandBackgroundVelocityX},
    {"bg_vy", 0, 6, 0, Int, 0, CommandBackgroundVelocityY},
    {"bg_ex", 0, 6, 0, Decimal, 0, CommandBackgroundScale},
    {"bg_an", 0, 6, 0, Decimal, 0, CommandBackgroundAngle},
    {"bg_tu", 0, 5, 0, None, 0, CommandBackgroundTurn},
    {"bg_load", 0, 8, 0, Name, 0, CommandLoadBackground},
    {"bg_def", 0, 6, 0, None, 0, CommandBackgroundDefault},
    {"ba_ws", 0, 5, 0, None, 0, CommandTextToBalloon},
    {"ba_we", 0, 5, 0, None, 0, CommandTextToDescription},
    {"ba_nl", 0, 5, 0, None, 0, CommandBalloonNewLine},
    {"ba_np", 0, 5, 0, None, 0, CommandBalloonNewPage},
    {"ba_load", 0, 8, 0, Name, 0, CommandLoadBalloon},
    {"ba_flag", 0, 7, 0, None, 0, CommandHostBalloon},
    {"g_ba_flag", 7, 9, 0, None, 0, CommandGuestBalloon},
    {"question", 0, 9, 0, Own, 1, CommandQuestion},
    {"ans_l_s", 0, 7, 0, None, 0, CommandLeftAnswerStart},
    {"ans_r_s", 0, 7, 0, None, 0, CommandRightAnswerStart},
    {"ans_l_e", 0, 7, 0, None, 0, CommandMarker},
    {"ans_r_e", 0, 7, 0, None, 0, CommandMarker},
    {"fade_out_ch_", 0, 14, 1, None, 0, CommandFadeLayerOut},
    {"fade_in_ch_", 0, 13, 1, None, 0, CommandFadeLayerIn},
    {"fade_stop_ch_", 0, 15, 1, None, 0, CommandFadeLayerStop},
    {"black_out", 0, 9, 0, None, 1, CommandBlackOut},
    {"black_in", 0, 8, 0, None, 1, CommandBlackIn},
    {"white_out", 0, 9, 0, None, 1, CommandWhiteOut},
    {"white_in", 0, 8, 0, None, 1, CommandWhiteIn},
    {"fade_speed", 0, 11, 0, Int, 0, CommandFadeSpeed},
    {"bg_flag", 0, 7, 0, None, 0, CommandToggleBackground},
    {"ch_flag", 0, 7, 0, None, 0, CommandToggleLayers},
    {"co_flag", 0, 7, 0, None, 0, CommandToggleControls},
    {"de_flag", 0, 7, 0, None, 0, CommandToggleSidePanel},
    {"ch_freq_ini", 0, 11, 0, None, 0, CommandHostIdleReset},
    {"ge_freq_ini", 0, 11, 0, None, 0, CommandGuestIdleReset},
    {"se_freq_ini", 0, 11, 0, None, 0, CommandGuestIdleReset},
    {"only_ch_ini", 0, 11, 0, None, 0, CommandHostForGuestScene},
    {"only_ge_ini", 0, 11, 0, None, 0, CommandGuestFigure},
};
// Counts the rows from the array's size, so adding a row needs no other count changed here.
const int CommandRowCount = sizeof commandTable / sizeof commandTable[0];

int ComparedLength(const CommandRow& row) {
    // Zero means the whole keyword; "g_ba_flag" sets 7, so only its first seven characters are
    // compared.
    return row.compared ? row.compared : static_cast<int>(row.keyword.size());
}

// Most keywords differ from the script at their first byte; that test comes first.
bool RowMatches(const CommandRow& row, int position) {
    int first = ScriptByte(position);
    // Folds the first byte to lower case, since every keyword in the table is written in lower
    // case.
    if (first >= 'A' && first <= 'Z')
        first += 'a' - 'A';
    // The full case-blind match runs only when the folded first byte already agrees.
    return first == row.keyword[0] &&
           ScriptMatches(position, row.keyword.data(), ComparedLength(row));
}

int ArgumentsOf(const CommandRow& row, Argument* kind) {
    *kind = row.argument;
    if (row.argument == Argument::None)
        return 0;
    // Own rows are told apart by keyword: "question" reads three names, "loop_e" one int, and
    // "fcolor", the one other Own row, three ints.
    if (row.argument != Argument::Own)
        return 1;
    *kind = row.keyword == "question" ? Argument::Name : Argument::Int;
    return row.keyword == "loop_e" ? 1 : 3;
}

// The layer of the two digits at position, or -1 when they are not 00 to 21.
int LayerDigits(int position) {
    // A byte minus '0' outside 0 to 9 is a non-digit, so "07" gives 7, "7x" gives -1, and "99"
    // gives -1 because 99 is not below StageLayerCount.
    const int tens = ScriptByte(position) - '0';
    const int ones = ScriptByte(position + 1) - '0';
    if (tens < 0 || tens > 9 || ones < 0 || ones > 9)
        return -1;
    const int layer = tens * 10 + ones;
    return layer < StageLayerCount ? layer : -1;
}

namespace {

// A loop over commands alone (a count in the millions around nothing but commands) would
// hold the frame; past this many cycles the pass goes on in the next frame. Scenes pace
// their loops with waits and text, and run a few commands at a time.
constexpr int MaxCyclesPerFrame = 200;

bool ReadArgument(Argument argument) {
    // None and Own read nothing here; Own handlers read their own arguments once they are called.
    switch (argument) {
    case Argument::Int:
        return ReadIntArgument();
    case Argument::Decimal:
        return ReadDecimalArgument();
    case Argument::Name:
        // A name may fill the whole work buffer less its terminator.
        return ReadNameArgument(sizeof interpreter.workText);
    case Argument::None:
    case Argument::Own:
        break;
    }
    return true;
}

void RunRow(const CommandRow& row) {
    InterpreterState& s = interpreter;
    // The digits are read right after the compared keyword, before the position moves; "ch_px_"
    // compares 6 characters, so the digits sit at 6 and 7, and the consumed 9 also takes one
    // separator byte.
    const int layer = row.layered ? LayerDigits(s.scriptPosition + ComparedLength(row)) : -1;
    s.scriptPosition += row.consumed;
    const bool read = ReadArgument(row.argument);
    // An argument that ran past the end has ended the scene.
    if (s.scriptLength == 0)
        return;
    // The stop flag is set even when the reader returned false without ending the scene, so a
    // pausing command with a bad argument still ends the pass.
    commandPass.pause = row.stop;
    if (!read)
        return;
    // A layer outside the stage's layers is reported at the command's "@@", and its handler never
    // runs.
    if (row.layered && layer < 0) {
        ReportScriptError("layer_error", commandPass.commandStart);
        return;
    }
    // Rows without layer digits pass -1 as the layer.
    row.run(layer);
}

} // namespace

namespace {
// Non-zero only while RunCommandPass runs.
int passRunning;
} // namespace

ScenePlace CurrentScenePlace() {
    const InterpreterState& s = interpreter;
    // During a pass the script position may stand in the middle of an argument, so the cycle's
    // "@@" is reported instead.
    const int position = passRunning ? commandPass.commandStart : s.scriptPosition;
    // With no script loaded the line is 0.
    return {sceneNumber, LoadedScriptPath(), s.scriptLength != 0 ? ScriptLine(position) : 0};
}

void RunCommandPass(int clearGrids) {
    InterpreterState& s = interpreter;
    // Each pass starts unpaused; clearGrids sets both clear flags for the first cycle only,
    // because the end of each cycle zeros them.
    commandPass = CommandPass{0, clearGrids, clearGrids, 0};
    passRunning = 1;
    // Stops when the script no longer stands on "@@" or when a command has paused.
    for (int cycle = 0; AtCommand(s.scriptPosition) && !commandPass.pause; cycle++) {
        // At the cap the pass pauses and leaves scriptPosition on the next "@@", where the next
        // pass starts.
        if (cycle == MaxCyclesPerFrame) {
            commandPass.pause = 1;
            break;
        }
        // The description box's typing sound stops at every command.
        if (IsSoundPlaying(SoundEffects[TypingSound]))
            StopSound(SoundEffects[TypingSound]);
        commandPass.commandStart = s.scriptPosition;
        // Skips the two bytes of "@@" so that the rows test the keyword itself.
        s.scriptPosition += 2;
        // A scene ended or replaced by a command runs nothing more.
        for (const CommandRow& row : commandTable) {
            if (s.scriptLength == 0)
                break;
            if (RowMatches(row, s.scriptPosition))
                RunRow(row);
        }
        // The grids are cleared only after every row of the cycle has been tested.
        if (commandPass.clearBalloon)
            ClearTextGrid(stage.balloonText, &stage.balloonRow, &stage.balloonColumn);
        if (commandPass.clearDescription)
            ClearTextGrid(stage.descriptionText, &stage.descriptionRow, &stage.descriptionColumn);
        commandPass.clearBalloon = 0;
        commandPass.clearDescription = 0;
    }
    // Cleared so that CurrentScenePlace reports the live script position again.
    passRunning = 0;
}

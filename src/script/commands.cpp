#include "script/commands.h"

#include "frame/media.h"
#include "frame/platform/kit.h"
#include "frame/sound_effects.h"
#include "script/command_table.h"
#include "script/interpreter.h"
#include "script/script_file.h"
#include "script/stage.h"

CommandPass commandPass;

namespace {

constexpr Argument None = Argument::None, Int = Argument::Int, Decimal = Argument::Decimal,
                   Name = Argument::Name, Own = Argument::Own;

} // namespace

// The keywords in the order they are tested. Each test sees the position the handlers
// before it left, so commands written back to back without "@@" run in one cycle when they
// follow this order.
const CommandRow commandTable[] = {
    {"nl", 0, 2, 0, None, 0, NewLine},
    {"np", 0, 2, 0, None, 0, NewPage},
    {"pl", 0, 2, 0, None, 1, ClickWait},
    {"ee", 0, 2, 0, None, 1, EndOfScene},
    {"wa", 0, 3, 0, Int, 1, Wait},
    {"ec", 0, 3, 0, Int, 1, Chain},
    {"mo_stop", 0, 8, 0, Int, 0, MotionStop},
    {"bgm_ch", 0, 7, 0, Name, 0, ChangeMusic},
    {"se_b", 0, 5, 0, Int, 0, PlayEffect},
    {"se_l", 0, 5, 0, Int, 0, LoopEffect},
    {"se_s", 0, 5, 0, Int, 0, StopEffect},
    {"fcolor", 0, 7, 0, Own, 0, TextColour},
    {"fsize", 0, 6, 0, Int, 0, TextSize},
    {"fdef", 0, 4, 0, None, 0, TextDefault},
    {"loop_s", 0, 6, 0, None, 0, LoopStart},
    {"loop_e", 0, 7, 0, Own, 0, LoopEnd},
    {"rand", 0, 5, 0, Int, 0, RandomDraw},
    {"true_s", 0, 6, 0, None, 0, TrueStart},
    {"false_s", 0, 7, 0, None, 0, FalseStart},
    {"true_e", 0, 6, 0, None, 0, Marker},
    {"false_e", 0, 7, 0, None, 0, Marker},
    {"if_female", 0, 9, 0, None, 0, IfFemale},
    {"if_male", 0, 7, 0, None, 0, IfMale},
    {"ch_load_", 0, 11, 1, Name, 0, LoadLayer},
    {"ch_px_", 0, 9, 1, Int, 0, LayerX},
    {"ch_pxa", 0, 7, 0, Int, 0, AllLayersX},
    {"ch_py_", 0, 9, 1, Int, 0, LayerY},
    {"ch_pya", 0, 7, 0, Int, 0, AllLayersY},
    {"ch_vx_", 0, 9, 1, Int, 0, LayerVelocityX},
    {"ch_vxa", 0, 7, 0, Int, 0, AllLayersVelocityX},
    {"ch_vy_", 0, 9, 1, Int, 0, LayerVelocityY},
    {"ch_vya", 0, 7, 0, Int, 0, AllLayersVelocityY},
    {"ch_ex_", 0, 9, 1, Decimal, 0, LayerScale},
    {"ch_exa", 0, 7, 0, Decimal, 0, AllLayersScale},
    {"ch_an_", 0, 9, 1, Decimal, 0, LayerAngle},
    {"ch_ana", 0, 7, 0, Decimal, 0, AllLayersAngle},
    {"ch_tu_", 0, 8, 1, None, 0, LayerTurn},
    {"ch_tua", 0, 6, 0, None, 0, AllLayersTurn},
    {"ch_def", 0, 6, 0, None, 0, LayersDefault},
    {"se_move", 0, 8, 0, Int, 0, ExtraGuestMotion},
    {"ge_speak", 0, 9, 0, Int, 0, SpeakingGuest},
    {"ge_end", 0, 6, 0, None, 0, GuestPictureBack},
    {"ge_ini", 0, 6, 0, None, 0, GuestScene},
    {"ge_set", 0, 6, 0, None, 0, SaveGuestPicture},
    {"ge_mo_stop", 0, 11, 0, Int, 0, GuestMotionStop},
    {"ge_sit", 0, 7, 0, Int, 0, GuestSits},
    {"ge_come", 0, 8, 0, Int, 0, GuestComes},
    {"ge_fin", 0, 6, 0, None, 0, GuestLeaves},
    {"bg_px", 0, 6, 0, Int, 0, BackgroundX},
    {"bg_py", 0, 6, 0, Int, 0, BackgroundY},
    {"bg_vx", 0, 6, 0, Int, 0, BackgroundVelocityX},
    {"bg_vy", 0, 6, 0, Int, 0, BackgroundVelocityY},
    {"bg_ex", 0, 6, 0, Decimal, 0, BackgroundScale},
    {"bg_an", 0, 6, 0, Decimal, 0, BackgroundAngle},
    {"bg_tu", 0, 5, 0, None, 0, BackgroundTurn},
    {"bg_load", 0, 8, 0, Name, 0, LoadBackground},
    {"bg_def", 0, 6, 0, None, 0, BackgroundDefault},
    {"ba_ws", 0, 5, 0, None, 0, TextToBalloon},
    {"ba_we", 0, 5, 0, None, 0, TextToDescription},
    {"ba_nl", 0, 5, 0, None, 0, BalloonNewLine},
    {"ba_np", 0, 5, 0, None, 0, BalloonNewPage},
    {"ba_load", 0, 8, 0, Name, 0, LoadBalloon},
    {"ba_flag", 0, 7, 0, None, 0, HostBalloon},
    {"g_ba_flag", 7, 9, 0, None, 0, GuestBalloon},
    {"question", 0, 9, 0, Own, 1, Question},
    {"ans_l_s", 0, 7, 0, None, 0, LeftAnswerStart},
    {"ans_r_s", 0, 7, 0, None, 0, RightAnswerStart},
    {"ans_l_e", 0, 7, 0, None, 0, Marker},
    {"ans_r_e", 0, 7, 0, None, 0, Marker},
    {"fade_out_ch_", 0, 14, 1, None, 0, FadeLayerOut},
    {"fade_in_ch_", 0, 13, 1, None, 0, FadeLayerIn},
    {"fade_stop_ch_", 0, 15, 1, None, 0, FadeLayerStop},
    {"black_out", 0, 9, 0, None, 1, BlackOut},
    {"black_in", 0, 8, 0, None, 1, BlackIn},
    {"white_out", 0, 9, 0, None, 1, WhiteOut},
    {"white_in", 0, 8, 0, None, 1, WhiteIn},
    {"fade_speed", 0, 11, 0, Int, 0, FadeSpeed},
    {"bg_flag", 0, 7, 0, None, 0, ToggleBackground},
    {"ch_flag", 0, 7, 0, None, 0, ToggleLayers},
    {"co_flag", 0, 7, 0, None, 0, ToggleControls},
    {"de_flag", 0, 7, 0, None, 0, ToggleSidePanel},
    {"ch_freq_ini", 0, 11, 0, None, 0, HostIdleReset},
    {"ge_freq_ini", 0, 11, 0, None, 0, GuestIdleReset},
    {"se_freq_ini", 0, 11, 0, None, 0, GuestIdleReset},
    {"only_ch_ini", 0, 11, 0, None, 0, HostForGuestScene},
    {"only_ge_ini", 0, 11, 0, None, 0, GuestFigure},
};
const int CommandRowCount = sizeof commandTable / sizeof commandTable[0];

int ComparedLength(const CommandRow& row) {
    return row.compared ? row.compared : static_cast<int>(row.keyword.size());
}

// Most keywords differ from the script at their first byte; that test comes first.
bool RowMatches(const CommandRow& row, int position) {
    int first = ScriptByte(position);
    if (first >= 'A' && first <= 'Z')
        first += 'a' - 'A';
    return first == row.keyword[0] &&
           ScriptMatches(position, row.keyword.data(), ComparedLength(row));
}

int ArgumentsOf(const CommandRow& row, Argument* kind) {
    *kind = row.argument;
    if (row.argument == Argument::None)
        return 0;
    if (row.argument != Argument::Own)
        return 1;
    *kind = row.keyword == "question" ? Argument::Name : Argument::Int;
    return row.keyword == "loop_e" ? 1 : 3;
}

// The layer of the two digits at position, or -1 when they are not 00 to 21.
int LayerDigits(int position) {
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
    switch (argument) {
    case Argument::Int:
        return ReadIntArgument();
    case Argument::Decimal:
        return ReadDecimalArgument();
    case Argument::Name:
        return ReadNameArgument(sizeof interpreter.workText);
    case Argument::None:
    case Argument::Own:
        break;
    }
    return true;
}

void RunRow(const CommandRow& row) {
    InterpreterState& s = interpreter;
    const int layer = row.layered ? LayerDigits(s.scriptPosition + ComparedLength(row)) : -1;
    s.scriptPosition += row.consumed;
    const bool read = ReadArgument(row.argument);
    // An argument that ran past the end has ended the scene.
    if (s.scriptLength == 0)
        return;
    commandPass.pause = row.stop;
    if (!read)
        return;
    if (row.layered && layer < 0) {
        ReportScriptError("layer_error", commandPass.commandStart);
        return;
    }
    row.run(layer);
}

} // namespace

void RunCommandPass(int clearGrids) {
    InterpreterState& s = interpreter;
    commandPass = CommandPass{0, clearGrids, clearGrids, 0};
    for (int cycle = 0; AtCommand(s.scriptPosition) && !commandPass.pause; cycle++) {
        if (cycle == MaxCyclesPerFrame) {
            commandPass.pause = 1;
            break;
        }
        // The description box's typing sound stops at every command.
        if (IsSoundPlaying(SoundEffects[TypingSound]))
            StopSound(SoundEffects[TypingSound]);
        commandPass.commandStart = s.scriptPosition;
        s.scriptPosition += 2;
        // A scene ended or replaced by a command runs nothing more.
        for (const CommandRow& row : commandTable) {
            if (s.scriptLength == 0)
                break;
            if (RowMatches(row, s.scriptPosition))
                RunRow(row);
        }
        if (commandPass.clearBalloon)
            ClearTextGrid(stage.balloonText, &stage.balloonRow, &stage.balloonColumn);
        if (commandPass.clearDescription)
            ClearTextGrid(stage.descriptionText, &stage.descriptionRow, &stage.descriptionColumn);
        commandPass.clearBalloon = 0;
        commandPass.clearDescription = 0;
    }
}

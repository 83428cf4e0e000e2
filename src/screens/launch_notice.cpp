/*
 * Runs the launch notice as a step function: it sets up a garden stage with three creatures, plays
 * the launch scene, then shows the disclaimer lines. A click on a creature asks the agreement
 * question. Agreeing clears the board notes, writes the settings and plays the agreed scene under
 * a farewell line. Refusing asks the frame loop to end. Every step first runs a scene frame and
 * draws the main screen, so scenes keep playing under the notice.
 */
#include "screens/launch_notice.h"

#include <cstring>

#include "chara/sprite_sets.h"
#include "frame/error_texts.h"
#include "frame/frame_state.h"
#include "frame/media.h"
#include "frame/play_state.h"
#include "frame/scene_numbers.h"
#include "frame/sound_effects.h"
#include "kit/kit.h"
#include "save/settings.h"
#include "screens/button.h"
#include "screens/front_stage.h"
#include "screens/main_screen.h"
#include "script/interpreter.h"
#include "script/stage.h"

// Layer 0 takes the garden picture, which SetUpStage then enlarges to 1.2 and half-fades (alpha
// 128) about the screen centre (320, 240).
const LayerPicture launchNoticePictures[6] = {
    {0, "PAMU\\bg\\bg04.jpg"},
    {6, "PAMU\\ch\\pafu\\pafu_defo_wing01.png"},
    {7, "PAMU\\ch\\pafu\\pafu_defo_wing02.png"},
    {8, "PAMU\\ch\\pafu\\pafu_defo_01.png"},
    {10, "PAMU\\ch\\popuru\\popuru_defo_01.png"},
    {11, "PAMU\\ch\\nuiru\\nuiru_defo_01.png"},
};

namespace {

struct NoticeLine {
    int y;
    const char* text;
};

const NoticeLine NoticeLines[] = {
    // "また、本ソフトの機能を使用して起きた一切の問題に対し、"
    {300, "\x82\xDC\x82\xBD\x81\x41\x96\x7B\x83\x5C\x83\x74\x83\x67\x82\xCC\x8B\x40\x94\x5C"
          "\x82\xF0\x8E\x67\x97\x70\x82\xB5\x82\xC4\x8B\x4E\x82\xAB\x82\xBD\x88\xEA\x90\xD8"
          "\x82\xCC\x96\xE2\x91\xE8\x82\xC9\x91\xCE\x82\xB5\x81\x41"},
    // "当方は責任を負いかねます。"
    {320, "\x93\x96\x95\xFB\x82\xCD\x90\xD3\x94\x43\x82\xF0\x95\x89\x82\xA2\x82\xA9\x82\xCB"
          "\x82\xDC\x82\xB7\x81\x42"},
    // "自己責任・自己判断での使用をお願い致します。"
    {340, "\x8E\xA9\x8C\xC8\x90\xD3\x94\x43\x81\x45\x8E\xA9\x8C\xC8\x94\xBB\x92\x66\x82\xC5"
          "\x82\xCC\x8E\x67\x97\x70\x82\xF0\x82\xA8\x8A\xE8\x82\xA2\x92\x76\x82\xB5\x82\xDC"
          "\x82\xB7\x81\x42"},
    // "以上のことを了承した方のみ、"
    {400, "\x88\xC8\x8F\xE3\x82\xCC\x82\xB1\x82\xC6\x82\xF0\x97\xB9\x8F\xB3\x82\xB5\x82\xBD"
          "\x95\xFB\x82\xCC\x82\xDD\x81\x41"},
    // "上のふにゃもをクリックしてください。"
    {420, "\x8F\xE3\x82\xCC\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x82\xF0\x83\x4E\x83\x8A\x83\x62"
          "\x83\x4E\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42"},
};

// "ふにゃもしていってね！"
const char FarewellText[] = "\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x82\xB5\x82\xC4\x82\xA2\x82\xC1"
                            "\x82\xC4\x82\xCB\x81\x49";

// The three creatures above the notice: left, top, right, bottom.
const int CreatureRects[3][4] = {{180, 0, 480, 150}, {0, 25, 200, 180}, {400, 20, 640, 180}};
// All three creature rectangles share one tag for IsPointerOver.
constexpr int CreatureTag = 31;

void SetUpStage() {
    // The stage is fully reset before loading so nothing from an earlier screen shows under the
    // notice.
    ClearLayerImages();
    ResetRoomLayout();
    ResetBackground();
    ResetShowToggles();
    ReplaceBackground(WhiteBackPicture);
    for (const LayerPicture& p : launchNoticePictures)
        PutLayerPicture(p.layer, p.path);
    StageLayer& garden = stage.layers[0];
    garden.scale = 1.2;
    garden.angle = 0;
    garden.alpha = 128;
    garden.centerX = 320;
    garden.centerY = 240;
}

// The notice waits for a click on one of the creatures, which asks the agreement question.
int Notice() {
    // While a question is already up, the notice draws nothing and takes no click.
    if (stage.questionState != 0)
        return 0;
    const int white = MakeColor(255, 255, 255);
    for (const NoticeLine& line : NoticeLines)
        DrawTextWithFont(100, line.y, line.text, white, Font16, 0, 0);
    // The first rectangle under the pointer counts; the others are not tested.
    ButtonState creature = {false, false};
    for (int i = 0; i < 3 && !creature.hovered; i++) {
        const int* r = CreatureRects[i];
        creature = ButtonBehavior({r[0], r[1], r[2], r[3], CreatureTag});
    }
    if (!creature.hovered) {
        // selectedCommand is 1 only while a creature is hovered, and it is cleared again once the
        // question is asked.
        selectedCommand = 0;
        return 0;
    }
    selectedCommand = 1;
    if (!creature.clicked)
        return 0;
    // The confirm sound is cut off so the question sound plays alone.
    if (IsSoundPlaying(SoundEffects[ConfirmSound]))
        StopSound(SoundEffects[ConfirmSound]);
    PlaySoundEffect(QuestionSound);
    selectedCommand = 0;
    sceneNumber = AgreementQuestionScene;
    return 1;
}

// Agreeing writes the settings file, so the notice never shows again; refusing ends the
// program with nothing written.
int Answer() {
    // Waits for questionState 3. An answer other than 1 or 2 keeps the step waiting.
    if (stage.questionState != 3)
        return 0;
    if (stage.answer == 1) {
        // Notes and dates are zeroed before the first settings file is written.
        std::memset(boardNotes, 0, sizeof boardNotes);
        std::memset(boardNoteDates, 0, sizeof boardNoteDates);
        WriteSettings();
        if (IsSoundPlaying(SoundEffects[ConfirmSound]))
            StopSound(SoundEffects[ConfirmSound]);
        PlaySoundEffect(StartSound);
        sceneNumber = AgreedScene;
        return 1;
    }
    if (stage.answer == 2)
        frameState.endRequested = 1;
    return 0;
}

} // namespace

int LaunchNoticeStep(int step) {
    RunSceneFrame();
    DrawMainScreen();
    switch (step) {
    case 0:
        SetUpStage();
        sceneNumber = LaunchNoticeScene;
        return 1;
    case 1:
        // Waits until the launch scene has finished.
        return sceneNumber == 0 ? 1 : 0;
    case 2:
        return Notice();
    case 3:
        return Answer();
    case 4:
        // The farewell line stays on screen until the agreed scene ends.
        if (sceneNumber == 0)
            return 1;
        DrawTextWithFont(100, 300, FarewellText, MakeColor(255, 255, 255), Font40, 0, 0);
        return 0;
    default:
        // An unknown step shows an error box and asks the program to end.
        ShowMessageBox(1, "LANCH ERROR", ErrorCaption);
        frameState.endRequested = 1;
        return 0;
    }
}

/*
 * Runs the right-click options menu of play and the quit question that both the menu and Escape or
 * the window's close box can ask. Both askers share one question box and tell their questions
 * apart by stage.questionState, so each reads only answers to its own question. The picked item
 * arrives in optionsChoice, which is set elsewhere. Each handler sets it back to 0 except quit,
 * which stays at 4 so that later calls can read the answer.
 */
#include "app/options_menu.h"

#include <cstdio>

#include "frame/error_texts.h"
#include "frame/frame_state.h"
#include "frame/media.h"
#include "frame/overlays.h"
#include "frame/play_state.h"
#include "frame/scene_numbers.h"
#include "frame/scene_states.h"
#include "frame/sound_effects.h"
#include "kit/kit.h"
#include "save/settings.h"
#include "save/slots.h"
#include "screens/blackboard.h"
#include "screens/main_controls.h"
#include "script/interpreter.h"
#include "script/stage.h"

namespace {

// "　　　　　　　 タイトルに戻る"
const char BackToTitleText[] = "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x20\x83"
                               "\x5E\x83\x43\x83\x67\x83\x8B\x82\xC9\x96\xDF\x82\xE9";
// "　　　　　　 効果音をＯＮにする"
const char EffectsOnText[] = "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x20\x8C\xF8\x89"
                             "\xCA\x89\xB9\x82\xF0\x82\x6E\x82\x6D\x82\xC9\x82\xB7\x82\xE9";
// "　　　　　  効果音をＯＦＦにする"
const char EffectsOffText[] = "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x20\x20\x8C\xF8\x89\xCA"
                              "\x89\xB9\x82\xF0\x82\x6E\x82\x65\x82\x65\x82\xC9\x82\xB7\x82\xE9";
// "　　　　　　 ＢＧＭをＯＮにする"
const char MusicOnText[] = "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x20\x82\x61\x82"
                           "\x66\x82\x6C\x82\xF0\x82\x6E\x82\x6D\x82\xC9\x82\xB7\x82\xE9";
// "　　　　　  ＢＧＭをＯＦＦにする"
const char MusicOffText[] = "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x20\x20\x82\x61\x82\x66"
                            "\x82\x6C\x82\xF0\x82\x6E\x82\x65\x82\x65\x82\xC9\x82\xB7\x82\xE9";
// "　　　　　　　 ゲームをやめる"
const char QuitItemText[] = "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x20\x83"
                            "\x51\x81\x5B\x83\x80\x82\xF0\x82\xE2\x82\xDF\x82\xE9";
// "　　　　　　　　ゲームに戻る"
const char BackToGameText[] = "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40"
                              "\x83\x51\x81\x5B\x83\x80\x82\xC9\x96\xDF\x82\xE9";
// "　　ゲームを終了しますか？", "　　 はい", " 　 いいえ"
const char QuitQuestionText[] = "\x81\x40\x81\x40\x83\x51\x81\x5B\x83\x80\x82\xF0\x8F\x49\x97\xB9"
                                "\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48";
const char YesText[] = "\x81\x40\x81\x40\x20\x82\xCD\x82\xA2";
const char NoText[] = "\x20\x81\x40\x20\x82\xA2\x82\xA2\x82\xA6";

// snprintf with "%s" writes at most N-1 bytes and always ends the text, so a text longer than the
// field is cut short rather than written past the field. N comes from the array's type, so a
// caller cannot pass a wrong size.
template <size_t N> void SetText(char (&field)[N], const char* text) {
    std::snprintf(field, N, "%s", text);
}

// The question box's texts and the chime that announces it.
void AskToQuit() {
    SetText(stage.questionText, QuitQuestionText);
    SetText(stage.answerLeftText, YesText);
    SetText(stage.answerRightText, NoText);
    // The box stays pending until something sets answer to 1 (yes) or 2 (no); QuitFromMenu and
    // QuitCheck read it from there.
    stage.answer = 0;
    stage.questionPending = 1;
    // A confirm chime still playing is stopped before the question chime starts.
    if (IsSoundPlaying(SoundEffects[ConfirmSound]))
        StopSound(SoundEffects[ConfirmSound]);
    PlaySoundEffect(QuestionSound);
}

void OpenMenu() {
    optionsOpen = 1;
    SetText(optionsItemText[0], BackToTitleText);
    // Items 1 and 2 name the switch a click would make, not the current state: with effects off,
    // item 1 offers to turn them on.
    SetText(optionsItemText[1], soundEffectsOff ? EffectsOnText : EffectsOffText);
    SetText(optionsItemText[2], musicOff ? MusicOnText : MusicOffText);
    SetText(optionsItemText[3], QuitItemText);
    SetText(optionsItemText[4], BackToGameText);
    selectedCommand = 0;
    optionsChoice = 0;
    stage.answer = 0;
    PlaySoundEffect(PopUpSound);
}

void BackToTitle() {
    optionsChoice = 0;
    optionsOpen = 0;
    PlaySoundEffect(ConfirmSound);
    // The creature is saved only once play has begun; leaving from an earlier state writes
    // nothing.
    if (frameState.sceneState >= PlayState)
        WriteCurrentSlot();
    EndScene();
    frameState.sceneState = TitleState;
    // The title waits at its step 1 for this scene.
    sceneNumber = TitleScene;
}

// The confirming sound plays before the switch, so turning effects off is still heard.
void SwitchSoundEffects() {
    PlaySoundEffect(ConfirmSound);
    soundEffectsOff = soundEffectsOff == 0 ? 1 : 0;
    SetText(optionsItemText[1], soundEffectsOff ? EffectsOnText : EffectsOffText);
    // Effects go between full volume (255) and silence (0) on every loaded effect, and music
    // between 6 and 0, the same values StartRun sets from the settings file.
    SoundEffectVolume = soundEffectsOff ? 0 : 255;
    for (int effect : SoundEffects)
        SetSoundVolume(SoundEffectVolume, effect);
    // The settings are written on each switch, so the choice holds for later runs.
    WriteSettings();
    optionsChoice = 0;
}

void SwitchMusic() {
    PlaySoundEffect(ConfirmSound);
    musicOff = musicOff == 0 ? 1 : 0;
    SetText(optionsItemText[2], musicOff ? MusicOnText : MusicOffText);
    MusicVolume = musicOff ? 0 : 6;
    SetMusicVolume(MusicVolume);
    WriteSettings();
    optionsChoice = 0;
}

void QuitFromMenu() {
    // This is called again on every OptionsMenu call while optionsChoice stays 4. The first call
    // asks, and later calls only look at the answer. If another question holds the box,
    // questionState is neither 0 nor the menu's, so nothing is asked or read.
    if (stage.questionState == 0) {
        AskToQuit();
        stage.questionState = QuitAskedByMenu;
    }
    if (stage.questionState != QuitAskedByMenu)
        return;
    if (stage.answer == 1) {
        stage.questionState = 0;
        optionsChoice = 0;
        optionsOpen = 0;
        frameState.endRequested = 1;
    } else if (stage.answer == 2) {
        stage.questionState = 0;
        optionsChoice = 0;
    }
}

} // namespace

void OptionsMenu() {
    if (input.rightClick) {
        if (optionsOpen) {
            optionsOpen = 0;
            // The menu's quit question closes with it, as a "no": left up, nothing would
            // read its answer and no other question could be asked.
            if (stage.questionState == QuitAskedByMenu) {
                stage.questionState = 0;
                stage.questionPending = 0;
                stage.answer = 0;
                optionsChoice = 0;
            }
            PlaySoundEffect(PopUpSound);
        } else if (stage.brightness == 255) {
            OpenMenu();
        }
    }
    if (!optionsOpen)
        return;
    // Choices 1 to 5 match item texts 0 to 4 in the order OpenMenu sets them.
    switch (optionsChoice) {
    case 0:
        break;
    case 1:
        BackToTitle();
        break;
    case 2:
        SwitchSoundEffects();
        break;
    case 3:
        SwitchMusic();
        break;
    case 4:
        QuitFromMenu();
        break;
    case 5:
        PlaySoundEffect(ConfirmSound);
        optionsChoice = 0;
        optionsOpen = 0;
        break;
    default:
        ShowMessageBox(1, "MENU ERROR", ErrorCaption);
        break;
    }
}

void QuitCheck() {
    // The close box is asked only when Escape is not held; asking clears its request.
    const bool asked = IsKeyDown(1) || GetCloseRequest(1);
    // With neither Escape nor a close request, it goes on only while its own question is up, to
    // collect the answer.
    if (!asked && stage.questionState != QuitAskedByKey)
        return;
    // Escape belongs to the note being typed.
    if (noteEntryOpen)
        return;
    // When the menu or a scene already has a question up, questionState is nonzero, so the key
    // asks nothing and the check below returns.
    if (stage.questionState == 0) {
        selectedCommand = 0;
        stage.questionState = QuitAskedByKey;
        AskToQuit();
    }
    if (stage.questionState != QuitAskedByKey)
        return;
    // A screen that set itself up meanwhile (the title after the launch notice) took the
    // box away unanswered: it comes back, or nothing could answer it again.
    if (stage.questionPending == 0 && stage.answer == 0)
        stage.questionPending = 1;
    if (stage.answer == 1) {
        // endRequested stops the frame loop in PlayGameRun, which then ends the run and saves a
        // creature in play.
        frameState.endRequested = 1;
        stage.questionState = 0;
    } else if (stage.answer == 2) {
        stage.questionState = 0;
    }
}

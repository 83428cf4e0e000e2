/*
 * Runs the title's steps 9 to 23 for an empty slot. It waits out the slot-list scene, lets the
 * player click one of three creatures and confirms the choice with a question. It then writes a
 * fresh record, asks the sex, offers the tutorial and pages through it. Every step function
 * returns a relative move that the caller adds to the step, with 0 meaning stay. Scenes start by
 * setting sceneNumber. A later step waits until no scene runs, or until stage.questionState is 3
 * with answer 1 or 2. The record in slotRecords[currentSlot] is saved twice, once after the kind
 * and once after the sex.
 */
#include "screens/new_game.h"

#include "frame/frame_state.h"
#include "frame/media.h"
#include "frame/play_state.h"
#include "frame/scene_numbers.h"
#include "frame/sound_effects.h"
#include "kit/kit.h"
#include "save/slots.h"
#include "screens/button.h"
#include "screens/front_stage.h"
#include "screens/slot_rows.h"
#include "script/interpreter.h"
#include "script/stage.h"

namespace {

// The creatures to choose from: click rectangle, the scene that asks to confirm the choice,
// and the step that waits for the answer. The row index is the creature's kind.
struct CreatureChoice {
    int left, top, right, bottom;
    int scene;
    int step;
};
// The rectangles do not overlap: row 0 spans y 130 to 275, rows 1 and 2 span y 280 to 480 at x 110
// to 310 and 320 to 570. So at most one creature is hovered. Row 1, for example, starts
// CreatureConfirmScene + 1 and moves to step 12.
const CreatureChoice CreatureChoices[3] = {
    {190, 130, 490, 275, CreatureConfirmScene, 11},
    {110, 280, 310, 480, CreatureConfirmScene + 1, 12},
    {320, 280, 570, 480, CreatureConfirmScene + 2, 13},
};
constexpr int CreatureTag = 34;

// Steps 16 to 23 show tutorial pages 1 to 8.
constexpr int FirstPageStep = 16;
constexpr int LastPageStep = 23;
constexpr int LoadSlotStep = 7;

// Font of a tutorial line; the lines are in Font16 unless a row says otherwise.
enum PageFont { Font16Line, Font28Line, Font40Line };

struct PageLine {
    int page;
    int x, y;
    PageFont font;
    const char* text;
};

// Lines are picked by page number, so their order within a page does not matter. The texts are
// Shift-JIS, drawn in one dark colour.
const PageLine TutorialLines[] = {
    // "ふにゃもしていくがよいぞ！", "それがいまのあなたが積める善行なんだぞ！"
    {1, 300, 200, Font16Line,
     "\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x82\xB5\x82\xC4\x82\xA2\x82\xAD\x82\xAA\x82\xE6\x82\xA2"
     "\x82\xBC\x81\x49"},
    {1, 300, 220, Font16Line,
     "\x82\xBB\x82\xEA\x82\xAA\x82\xA2\x82\xDC\x82\xCC\x82\xA0\x82\xC8\x82\xBD\x82\xAA\x90\xCF"
     "\x82\xDF\x82\xE9\x91\x50\x8D\x73\x82\xC8\x82\xF1\x82\xBE\x82\xBC\x81\x49"},
    // "これからあなたは、", "選んだふにゃもと暮らすんだぞ。", "コマンドを選んでふにゃもの体の",
    // "どこかをクリックするがよいぞ。", "何を、ふにゃもの体のどこにするかで、",
    // "ふにゃもの反応が変わるんだぞ。"
    {2, 300, 130, Font16Line,
     "\x82\xB1\x82\xEA\x82\xA9\x82\xE7\x82\xA0\x82\xC8\x82\xBD\x82\xCD\x81\x41"},
    {2, 300, 150, Font16Line,
     "\x91\x49\x82\xF1\x82\xBE\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x82\xC6\x95\xE9\x82\xE7\x82\xB7"
     "\x82\xF1\x82\xBE\x82\xBC\x81\x42"},
    {2, 300, 200, Font16Line,
     "\x83\x52\x83\x7D\x83\x93\x83\x68\x82\xF0\x91\x49\x82\xF1\x82\xC5\x82\xD3\x82\xC9\x82\xE1"
     "\x82\xE0\x82\xCC\x91\xCC\x82\xCC"},
    {2, 300, 220, Font16Line,
     "\x82\xC7\x82\xB1\x82\xA9\x82\xF0\x83\x4E\x83\x8A\x83\x62\x83\x4E\x82\xB7\x82\xE9\x82\xAA"
     "\x82\xE6\x82\xA2\x82\xBC\x81\x42"},
    {2, 300, 270, Font16Line,
     "\x89\xBD\x82\xF0\x81\x41\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x82\xCC\x91\xCC\x82\xCC\x82\xC7"
     "\x82\xB1\x82\xC9\x82\xB7\x82\xE9\x82\xA9\x82\xC5\x81\x41"},
    {2, 300, 290, Font16Line,
     "\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x82\xCC\x94\xBD\x89\x9E\x82\xAA\x95\xCF\x82\xED\x82\xE9"
     "\x82\xF1\x82\xBE\x82\xBC\x81\x42"},
    // "他にも黒板を選んでふにゃもと", "今後の予定を共有したり、", "友だちふにゃもをよんで",
    // "一緒にふにゃもしたり、", "いろいろためしてみるんだぞ。"
    {3, 300, 130, Font16Line,
     "\x91\xBC\x82\xC9\x82\xE0\x8D\x95\x94\xC2\x82\xF0\x91\x49\x82\xF1\x82\xC5\x82\xD3\x82\xC9"
     "\x82\xE1\x82\xE0\x82\xC6"},
    {3, 300, 150, Font16Line,
     "\x8D\xA1\x8C\xE3\x82\xCC\x97\x5C\x92\xE8\x82\xF0\x8B\xA4\x97\x4C\x82\xB5\x82\xBD\x82\xE8"
     "\x81\x41"},
    {3, 300, 200, Font16Line,
     "\x97\x46\x82\xBE\x82\xBF\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x82\xF0\x82\xE6\x82\xF1\x82\xC5"},
    {3, 300, 220, Font16Line,
     "\x88\xEA\x8F\x8F\x82\xC9\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x82\xB5\x82\xBD\x82\xE8\x81\x41"},
    {3, 300, 270, Font16Line,
     "\x82\xA2\x82\xEB\x82\xA2\x82\xEB\x82\xBD\x82\xDF\x82\xB5\x82\xC4\x82\xDD\x82\xE9\x82\xF1"
     "\x82\xBE\x82\xBC\x81\x42"},
    // "そうやって、ふにゃもと暮らすことで、", "ふにゃもも変わっていくんだぞ。",
    // "どんなふにゃもになるか……", "それは、あなたしだいなんだぞ……", "ふにゃもの体力や健康、",
    // "NP（ふにゃもポイント）を気にしないで", "あんまりふにゃもさせないと……"
    {4, 300, 130, Font16Line,
     "\x82\xBB\x82\xA4\x82\xE2\x82\xC1\x82\xC4\x81\x41\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x82\xC6"
     "\x95\xE9\x82\xE7\x82\xB7\x82\xB1\x82\xC6\x82\xC5\x81\x41"},
    {4, 300, 150, Font16Line,
     "\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x82\xE0\x95\xCF\x82\xED\x82\xC1\x82\xC4\x82\xA2\x82\xAD"
     "\x82\xF1\x82\xBE\x82\xBC\x81\x42"},
    {4, 300, 200, Font16Line,
     "\x82\xC7\x82\xF1\x82\xC8\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x82\xC9\x82\xC8\x82\xE9\x82\xA9"
     "\x81\x63\x81\x63"},
    {4, 300, 220, Font16Line,
     "\x82\xBB\x82\xEA\x82\xCD\x81\x41\x82\xA0\x82\xC8\x82\xBD\x82\xB5\x82\xBE\x82\xA2\x82\xC8"
     "\x82\xF1\x82\xBE\x82\xBC\x81\x63\x81\x63"},
    {4, 300, 270, Font16Line,
     "\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x82\xCC\x91\xCC\x97\xCD\x82\xE2\x8C\x92\x8D\x4E\x81\x41"},
    {4, 300, 290, Font16Line,
     "NP\x81\x69\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x83\x7C\x83\x43\x83\x93\x83\x67\x81\x6A\x82\xF0"
     "\x8B\x43\x82\xC9\x82\xB5\x82\xC8\x82\xA2\x82\xC5"},
    {4, 300, 310, Font16Line,
     "\x82\xA0\x82\xF1\x82\xDC\x82\xE8\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x82\xB3\x82\xB9\x82\xC8"
     "\x82\xA2\x82\xC6\x81\x63\x81\x63"},
    // "……", "黒！", "なんだぞ！"
    {5, 300, 200, Font16Line, "\x81\x63\x81\x63"},
    {5, 340, 180, Font40Line, "\x8D\x95\x81\x49"},
    {5, 410, 200, Font16Line, "\x82\xC8\x82\xF1\x82\xBE\x82\xBC\x81\x49"},
    // "しばらくしたら、", "白黒つけにいってあげるから", "それまでがんばってふにゃもするんだぞ！",
    // "あとあと、いんたーねっと☆につないで", "必ず新しい修正ぱっち？",
    // "とかいうのを確認なんだぞ！", "じゃないと修正してやるんだぞー☆"
    {6, 300, 130, Font16Line, "\x82\xB5\x82\xCE\x82\xE7\x82\xAD\x82\xB5\x82\xBD\x82\xE7\x81\x41"},
    {6, 300, 150, Font16Line,
     "\x94\x92\x8D\x95\x82\xC2\x82\xAF\x82\xC9\x82\xA2\x82\xC1\x82\xC4\x82\xA0\x82\xB0\x82\xE9"
     "\x82\xA9\x82\xE7"},
    {6, 300, 170, Font16Line,
     "\x82\xBB\x82\xEA\x82\xDC\x82\xC5\x82\xAA\x82\xF1\x82\xCE\x82\xC1\x82\xC4\x82\xD3\x82\xC9"
     "\x82\xE1\x82\xE0\x82\xB7\x82\xE9\x82\xF1\x82\xBE\x82\xBC\x81\x49"},
    {6, 300, 220, Font16Line,
     "\x82\xA0\x82\xC6\x82\xA0\x82\xC6\x81\x41\x82\xA2\x82\xF1\x82\xBD\x81\x5B\x82\xCB\x82\xC1"
     "\x82\xC6\x81\x99\x82\xC9\x82\xC2\x82\xC8\x82\xA2\x82\xC5"},
    {6, 300, 240, Font16Line,
     "\x95\x4B\x82\xB8\x90\x56\x82\xB5\x82\xA2\x8F\x43\x90\xB3\x82\xCF\x82\xC1\x82\xBF\x81\x48"},
    {6, 300, 260, Font16Line,
     "\x82\xC6\x82\xA9\x82\xA2\x82\xA4\x82\xCC\x82\xF0\x8A\x6D\x94\x46\x82\xC8\x82\xF1\x82\xBE"
     "\x82\xBC\x81\x49"},
    {6, 300, 280, Font16Line,
     "\x82\xB6\x82\xE1\x82\xC8\x82\xA2\x82\xC6\x8F\x43\x90\xB3\x82\xB5\x82\xC4\x82\xE2\x82\xE9"
     "\x82\xF1\x82\xBE\x82\xBC\x81\x5B\x81\x99"},
    // "それじゃ、またねなんだぞー☆", "ふにゃもしていって……"
    {7, 300, 200, Font16Line,
     "\x82\xBB\x82\xEA\x82\xB6\x82\xE1\x81\x41\x82\xDC\x82\xBD\x82\xCB\x82\xC8\x82\xF1\x82\xBE"
     "\x82\xBC\x81\x5B\x81\x99"},
    {7, 300, 220, Font16Line,
     "\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x82\xB5\x82\xC4\x82\xA2\x82\xC1\x82\xC4\x81\x63\x81\x63"},
    // "よいぞ！"
    {8, 300, 200, Font28Line, "\x82\xE6\x82\xA2\x82\xBC\x81\x49"},
};

void DrawTutorialPage(int page) {
    const int dark = MakeColor(20, 20, 20);
    // "　TUTORIAL", "▼Click"
    DrawTextWithFont(321, 71, "\x81\x40TUTORIAL", dark, Font40, 0, 0);
    DrawTextWithFont(320, 70, "\x81\x40TUTORIAL", MakeColor(255, 255, 0), Font40, 0, 0);
    DrawTextWithFont(556, 451, "\x81\xA5\x43lick", MakeColor(0, 0, 250), Font16, 0, 0);
    DrawTextWithFont(555, 450, "\x81\xA5\x43lick", dark, Font16, 0, 0);
    const int fonts[3] = {Font16, Font28, Font40};
    for (const PageLine& line : TutorialLines)
        if (line.page == page)
            DrawTextWithFont(line.x, line.y, line.text, dark, fonts[line.font], 0, 0);
}

bool SceneRunning() {
    return sceneNumber != 0;
}

// While scene 916 runs the list stays on screen, without hover or clicks.
int AfterEmptySlot() {
    if (SceneRunning()) {
        // Rows are redrawn only while no question is pending.
        if (stage.questionState == 0)
            for (int slot = 0; slot < SlotCount; slot++)
                DrawSlotRow(slot);
        return 0;
    }
    // Once the scene ends, the background changes and the creature-choice scene starts, moving to
    // step 10.
    ReplaceBackground(WhiteBackPicture);
    sceneNumber = CreatureChoiceScene;
    return 1;
}

int ChooseCreature(int step) {
    if (SceneRunning())
        return 0;
    // A pending question clears selectedCommand, so the game's pointer goes back to the system
    // one.
    if (stage.questionState != 0) {
        selectedCommand = 0;
        return 0;
    }
    // "いっしょにふにゃもする相手をクリックしてね！"
    DrawTextWithFont(10, 60,
                     "\x82\xA2\x82\xC1\x82\xB5\x82\xE5\x82\xC9\x82\xD3\x82\xC9\x82\xE1\x82\xE0"
                     "\x82\xB7\x82\xE9\x91\x8A\x8E\xE8\x82\xF0\x83\x4E\x83\x8A\x83\x62\x83\x4E"
                     "\x82\xB5\x82\xC4\x82\xCB\x81\x49",
                     MakeColor(0, 0, 0), Font28, 0, 0);
    for (const CreatureChoice& c : CreatureChoices) {
        const ButtonState creature = ButtonBehavior(
            {c.left, c.top, c.right, c.bottom, CreatureTag, HitRule::Hover, CreatureChoiceSurface});
        if (!creature.hovered)
            continue;
        // selectedCommand 1 counts as a free command in UpdatePointer, so hovering a creature
        // shows the finger picture.
        selectedCommand = 1;
        if (!creature.clicked)
            return 0;
        selectedCommand = 0;
        sceneNumber = c.scene;
        // For example, from step 10 a click on row 2 starts CreatureConfirmScene + 2 and returns
        // 13 - 10 = 3, landing on step 13.
        return c.step - step;
    }
    // With no creature hovered, the pointer goes back to the system one.
    selectedCommand = 0;
    return 0;
}

bool Answered() {
    return stage.questionState == 3 && (stage.answer == 1 || stage.answer == 2);
}

// Yes makes the creature and saves it at once; no goes back to the choice.
int ConfirmCreature(int step) {
    if (!Answered())
        return 0;
    stage.questionState = 0;
    // No returns 10 - step, so from step 12 the move is -2, back to the choice at step 10.
    if (stage.answer == 2)
        return 10 - step;
    CharacterRecord& r = slotRecords[currentSlot];
    // The record is overwritten whole, so the sex is saved first and put back.
    const int sex = r.sex;
    // The kind is step - 11: step 11 gives 0 and step 13 gives 2, matching the clicked row of
    // CreatureChoices.
    r = CharacterRecord{1, 200, 0, 100, 100, 0, 5000, step - 11, 0, sex};
    WriteCurrentSlot();
    sceneNumber = SexQuestionScene;
    // 14 - step lands on step 14 from any of steps 11 to 13.
    return 14 - step;
}

int AskSex() {
    if (!Answered())
        return 0;
    // Answer 1 stores sex 0 and answer 2 stores 1, which SlotRowText shows as the first and second
    // sex labels.
    slotRecords[currentSlot].sex = stage.answer == 1 ? 0 : 1;
    stage.questionState = 0;
    WriteCurrentSlot();
    sceneNumber = TutorialQuestionScene;
    return 1;
}

int OfferTutorial(int step) {
    if (!Answered())
        return 0;
    stage.questionState = 0;
    if (stage.answer == 1) {
        sceneNumber = TutorialScene;
        return 1;
    }
    sceneNumber = LoadSlotScene;
    // No gives 7 - 15 = -8, skipping the tutorial and going straight back to step 7.
    return LoadSlotStep - step;
}

int TutorialPage(int step) {
    // Only the first page waits for the tutorial scene to end; any pending question holds every
    // page.
    if ((step == FirstPageStep && SceneRunning()) || stage.questionState != 0)
        return 0;
    // Step 16 gives page 1 and step 23 gives page 8.
    const int page = step - FirstPageStep + 1;
    DrawTutorialPage(page);
    // Each page stays up until a left click is taken, then moves on by one step.
    if (!TakeLeftClick())
        return 0;
    if (step == LastPageStep) {
        sceneNumber = LoadSlotScene;
        PlaySoundEffect(TutorialEndSound);
        // From step 23 this returns 7 - 23 = -16.
        return LoadSlotStep - step;
    }
    PlaySoundEffect(TutorialPageSound);
    // The tutorial's guest shouts on page 5 and calms down after it.
    if (page == 4)
        PutLayerPicture(4, TutorialGuestPictures[0]);
    if (page == 5)
        PutLayerPicture(4, TutorialGuestPictures[1]);
    return 1;
}

} // namespace

int NewGameStep(int step) {
    switch (step) {
    case 9:
        return AfterEmptySlot();
    case 10:
        return ChooseCreature(step);
    case 11:
    case 12:
    case 13:
        return ConfirmCreature(step);
    case 14:
        return AskSex();
    case 15:
        return OfferTutorial(step);
    // Every step not listed here, 16 to 23 included, is handled as a tutorial page.
    default:
        return TutorialPage(step);
    }
}

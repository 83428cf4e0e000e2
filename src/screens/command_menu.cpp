#include "screens/command_menu.h"

#include <cstdio>

#include "frame/frame_state.h"
#include "frame/media.h"
#include "frame/overlays.h"
#include "frame/play_state.h"
#include "frame/scene_numbers.h"
#include "frame/scene_states.h"
#include "frame/sound_effects.h"
#include "kit/kit.h"
#include "rules/command_table.h"
#include "save/slots.h"
#include "screens/button.h"
#include "screens/main_screen.h"
#include "script/interpreter.h"
#include "script/stage.h"

int freeCommandPage = 0;
int pointCommandPage = 0;
double freeTilePulse[10] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
double pointTilePulse[4] = {1.0, 1.0, 1.0, 1.0};
double specialTilePulse[2] = {1.0, 1.0};
double freePagePulse = 1.0;
double pointPagePulse = 1.0;
int hintState = 16;
char costText[16];

void InitCommandMenu() {
    freeCommandPage = pointCommandPage = 0;
    for (double& pulse : freeTilePulse)
        pulse = 1.0;
    for (double& pulse : pointTilePulse)
        pulse = 1.0;
    for (double& pulse : specialTilePulse)
        pulse = 1.0;
    freePagePulse = pointPagePulse = 1.0;
    hintState = 16;
    costText[0] = '\0';
}

namespace {

// The hints of hintState.
enum Hint {
    FreeHint = 10,
    DescriptionHint = 16,
    PointHint = 40,
    OutdoorsHint = 60,
    SleepHint = 61,
    FreeLockedHint = 100,
    PointLockedHint = 200,
    TooFewPointsHint = 300,
    PageHint = 400,
};

// The pulses step in single precision: 30 frames from 1.3 and 11 from 1.1, since ten steps
// leave 1.1 just above 1.0.
constexpr double PulseStep = 0.01f;
constexpr double TilePulseStart = 1.3f;
constexpr double PagePulseStart = 1.1f;

// The highest command each level allows, levels 1 to 4; level 5 allows all.
const int freeCommandLimits[4] = {10, 15, 20, 25};
const int pointCommandLimits[4] = {34, 36, 38, 40};

// The labels of the special tiles.
const char goOutLabel[] = " \x82\xBB\x82\xC6\x82\xC9\x82\xC5\x82\xE9";          //  そとにでる
const char comeInLabel[] = " \x82\xD6\x82\xE2\x82\xC9\x82\xCD\x82\xA2\x82\xE9"; //  へやにはいる
const char sleepLabel[] = " \x82\xB7\x82\xA2\x82\xDD\x82\xF1";                  //  すいみん

// The hint line's texts.
// 　NPを消費せずコマンドを実行します
const char freeCommandText[] = "\x81@NP\x82\xF0\x8F\xC1\x94\xEF\x82\xB9\x82\xB8\x83R\x83}\x83\x93"
                               "\x83h\x82\xF0\x8E\xC0\x8Ds\x82\xB5\x82\xDC\x82\xB7";
// 　NPを消費してコマンドを実行します
const char pointCommandText[] = "\x81@NP\x82\xF0\x8F\xC1\x94\xEF\x82\xB5\x82\xC4\x83R\x83}\x83\x93"
                                "\x83h\x82\xF0\x8E\xC0\x8Ds\x82\xB5\x82\xDC\x82\xB7";
const char costCaption[] = "\x81@\x8F\xC1\x94\xEFNP:"; // 　消費NP:
// 　ボタンをおしたら
const char pressTileText[] = "\x81@\x83{\x83^\x83\x93\x82\xF0\x82\xA8\x82\xB5\x82\xBD\x82\xE7";
// 　ふにゃものどこかをクリックしてね
const char clickBodyText[] = "\x81@\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x82\xCC\x82\xC7\x82\xB1\x82"
                             "\xA9\x82\xF0\x83N\x83\x8A\x83"
                             "b\x83N\x82\xB5\x82\xC4\x82\xCB";
//  庭でふにゃもします
const char gardenText[] =
    " \x92\xEB\x82\xC5\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x82\xB5\x82\xDC\x82\xB7";
//  部屋でふにゃもします
const char roomText[] =
    " \x95\x94\x89\xAE\x82\xC5\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x82\xB5\x82\xDC\x82\xB7";
//  ふにゃもをねかせます
const char sleepText[] =
    " \x82\xD3\x82\xC9\x82\xE1\x82\xE0\x82\xF0\x82\xCB\x82\xA9\x82\xB9\x82\xDC\x82\xB7";
const char levelTooLowText[] =
    " LV\x82\xAA\x91\xAB\x82\xE8\x82\xDC\x82\xB9\x82\xF1"; //  LVが足りません
const char tooFewPointsText[] =
    "\x81@NP\x82\xAA\x82\xBD\x82\xE8\x82\xDC\x82\xB9\x82\xF1"; // 　NPがたりません
const char nextPageText[] =
    " \x83y\x81[\x83W\x82\xF0\x90i\x82\xDF\x82\xDC\x82\xB7"; //  ページを進めます

// One control of the panel: its hover rectangle [left, right) x [top, bottom), its
// highlight picture and place, and the point its pulse swells about.
struct Point {
    int x, y;
};
struct Tile {
    int left, top, right, bottom;
    int highlight; // index into CommandImages
    Point highlightAt;
    Point pulseAt;      // on the screen
    Point pulsePicture; // in the picture
};

Tile FreeTile(int column, int row) {
    const int x = 5 + 60 * column, y = 114 + 30 * row;
    return {x, y, x + 60, y + 30, 2, {x, y}, {x + 25, y + 15}, {25, 15}};
}

Tile PointTile(int row) {
    const int y = 276 + 30 * row;
    return {5, y, 125, y + 30, 3, {5, y}, {65, y + 15}, {60, 15}};
}

Tile SpecialTile(int row) {
    const int y = 408 + 30 * row;
    return {5, y, 155, y + 30, 6, {7, y + 1}, {80, y + 15}, {75, 15}};
}

const Tile freePageButton = {125, 114, 155, 264, 4, {124, 114}, {140, 209}, {15, 95}};
const Tile pointPageButton = {125, 276, 155, 396, 5, {124, 276}, {140, 351}, {15, 75}};

CharacterRecord* Player() {
    return currentSlot >= 0 && currentSlot < SlotCount ? &slotRecords[currentSlot] : nullptr;
}

// The kind as the record holds it, which may be unknown; kind 0 while no slot is chosen.
int PlayerKind() {
    const CharacterRecord* record = Player();
    return record ? record->kind : 0;
}

int PlayerLevel() {
    const CharacterRecord* record = Player();
    return record ? record->level : 0;
}

int Locked(int command, const int limits[4]) {
    const int level = PlayerLevel();
    if (level >= 5)
        return 0;
    return command > limits[level <= 1 ? 0 : level - 1];
}

// A pulsing control swells and shrinks and is dead meanwhile; otherwise, while play runs
// without a scene, it is a button. When hovered the highlight is drawn and the player
// counts as active.
ButtonState PulseOrHover(double& pulse, const Tile& tile) {
    if (pulse > 1.0) {
        DrawImageRotated(tile.pulseAt.x, tile.pulseAt.y, tile.pulsePicture.x, tile.pulsePicture.y,
                         pulse, 0, CommandImages[tile.highlight], 1, 0);
        pulse -= PulseStep;
        if (pulse < 1.0)
            pulse = 1.0;
        return {false, false};
    }
    if (sceneNumber != 0 || frameState.sceneState < PlayState)
        return {false, false};
    const ButtonState button = ButtonBehavior({tile.left, tile.top, tile.right, tile.bottom});
    if (!button.hovered)
        return button;
    DrawImage(tile.highlightAt.x, tile.highlightAt.y, CommandImages[tile.highlight], 1);
    stage.lastActivityMs = GetTickMs();
    return button;
}

// The refusals and the choice of a tile share its click: the first to ask takes it.
bool TakeClick(bool& click) {
    const bool taken = click;
    click = false;
    return taken;
}

void Refuse(bool& click) {
    if (TakeClick(click))
        PlaySoundEffect(RefusalSound);
}

// Whatever refusals left of the click chooses the command.
void Choose(bool& click, int command, double& pulse) {
    if (!TakeClick(click))
        return;
    pulse = TilePulseStart;
    selectedCommand = command;
    PlaySoundEffect(ChosenSound);
}

// Two pages from level 2, three from level 4.
void AdvancePage(int& page, int level) {
    page++;
    if (page > (level >= 4 ? 2 : 1))
        page = 0;
}

// A page button and its arrow, drawn once more pages are open; a refused click goes back
// to the first page.
void PageButton(double& pulse, int& page, const Tile& tile, int arrowY, int level) {
    const ButtonState button = PulseOrHover(pulse, tile);
    if (button.hovered) {
        hintState = PageHint;
        if (button.clicked) {
            if (level < 2) {
                PlaySoundEffect(RefusalSound);
                page = 0;
            } else {
                pulse = PagePulseStart;
                AdvancePage(page, level);
                PlaySoundEffect(PageSound);
            }
        }
    }
    if (level >= 2)
        DrawImage(134, arrowY, MarkImages[0], 1);
}

void FreeTiles() {
    for (int column = 0; column < 2; column++)
        for (int row = 0; row < 5; row++) {
            double& pulse = freeTilePulse[5 * column + row];
            ButtonState tile = PulseOrHover(pulse, FreeTile(column, row));
            if (!tile.hovered)
                continue;
            const int command = 10 * freeCommandPage + 5 * column + row + 1;
            hintState = FreeHint;
            if (FreeCommandLocked(command)) {
                hintState = FreeLockedHint;
                Refuse(tile.clicked);
            }
            Choose(tile.clicked, command, pulse);
        }
}

void PointTiles(int points) {
    for (int row = 0; row < 4; row++) {
        double& pulse = pointTilePulse[row];
        ButtonState tile = PulseOrHover(pulse, PointTile(row));
        if (!tile.hovered)
            continue;
        const int command = 31 + 4 * pointCommandPage + row;
        hintState = PointHint;
        if (PointCommandLocked(command)) {
            hintState = PointLockedHint;
            Refuse(tile.clicked);
        }
        const int cost = CommandPointCost(command);
        std::snprintf(costText, sizeof costText, "%4d", cost);
        if (cost > points) {
            Refuse(tile.clicked);
            if (hintState != PointLockedHint)
                hintState = TooFewPointsHint;
        }
        Choose(tile.clicked, command, pulse);
    }
}

// Going out or coming in (its scene told by the level) and sleep start their scenes at
// once, without the event table; the chosen command stays.
void SpecialTiles(CharacterRecord& record) {
    for (int row = 0; row < 2; row++) {
        double& pulse = specialTilePulse[row];
        const ButtonState tile = PulseOrHover(pulse, SpecialTile(row));
        if (!tile.hovered)
            continue;
        hintState = OutdoorsHint + row;
        if (!tile.clicked)
            continue;
        if (row == 1) {
            sceneNumber = SleepScene;
        } else if (record.outdoors == 0) {
            record.outdoors = 1;
            sceneNumber = record.level >= 2 ? GoingOutScene + 1 : GoingOutScene;
        } else {
            record.outdoors = 0;
            sceneNumber = record.level >= 2 ? ComingInScene + 1 : ComingInScene;
        }
        pulse = TilePulseStart;
        PlaySoundEffect(ChosenSound);
    }
}

void DrawText(int x, int y, const char* text, int colour) {
    DrawTextWithFont(x, y, text, colour, Font16, 0, 0);
}

} // namespace

int FreeCommandLocked(int command) {
    return Locked(command, freeCommandLimits);
}

int PointCommandLocked(int command) {
    return Locked(command, pointCommandLimits);
}

void DrawCommandPanel() {
    SetBlendMode(1, 223);
    DrawImage(0, 0, CommandImages[0], 1);
    SetBlendMode(0, 0);
    CharacterRecord* record = Player();
    // Under the question box, the options menu or a blackboard overlay the panel is only a
    // picture: no highlight, no click, and the pulses wait.
    if (!record || stage.questionPending || optionsOpen || boardOverlayOpen)
        return;
    FreeTiles();
    PageButton(freePagePulse, freeCommandPage, freePageButton, 179, record->level);
    PointTiles(record->points);
    PageButton(pointPagePulse, pointCommandPage, pointPageButton, 326, record->level);
    SpecialTiles(*record);
}

void DrawCommandLabels() {
    const int black = MakeColor(0, 0, 0);
    if (freeCommandPage >= 0 && freeCommandPage <= 2)
        for (int i = 0; i < 10; i++) {
            const int command = 10 * freeCommandPage + i + 1;
            if (!FreeCommandLocked(command))
                DrawTextWithFont(10 + 60 * (i / 5), 121 + 30 * (i % 5),
                                 freeCommands[command - 1].panelLabel, black, Font12, 0, 0);
        }
    const int kind = PlayerKind();
    if (pointCommandPage >= 0 && pointCommandPage <= 2 && kind >= 0 && kind <= 2)
        for (int row = 0; row < 4; row++) {
            const int command = 31 + 4 * pointCommandPage + row;
            if (!PointCommandLocked(command))
                DrawTextWithFont(10, 285 + 30 * row, pointCommands[command - 31].panelLabel[kind],
                                 black, Font12, 0, 0);
        }
    const CharacterRecord* record = Player();
    DrawTextWithFont(10, 417, record && record->outdoors != 0 ? comeInLabel : goOutLabel, black,
                     Font12, 0, 0);
    DrawTextWithFont(10, 447, sleepLabel, black, Font12, 0, 0);
}

void DrawHintLine() {
    const int black = MakeColor(0, 0, 0);
    const int red = MakeColor(200, 0, 0);
    const auto costLines = [&] {
        DrawText(175, 380, pointCommandText, black);
        DrawText(175, 400, costCaption, black);
        DrawText(250, 400, costText, black);
    };
    const auto clickLines = [&](int y) {
        DrawText(175, y, pressTileText, black);
        DrawText(175, y + 20, clickBodyText, black);
    };
    const CharacterRecord* record = Player();
    switch (hintState) {
    case DescriptionHint:
        DrawTextGrid(stage.descriptionText, DescriptionTextX, DescriptionTextY);
        break;
    case FreeHint:
        DrawText(175, 380, freeCommandText, black);
        clickLines(400);
        break;
    case PointHint:
        costLines();
        clickLines(420);
        break;
    case OutdoorsHint:
        DrawText(175, 380, record && record->outdoors != 0 ? roomText : gardenText, black);
        break;
    case SleepHint:
        DrawText(175, 380, sleepText, black);
        break;
    case FreeLockedHint:
    case PointLockedHint:
        DrawText(175, 380, levelTooLowText, red);
        break;
    case TooFewPointsHint:
        DrawText(175, 420, tooFewPointsText, red);
        costLines();
        break;
    case PageHint:
        DrawText(175, 380, nextPageText, black);
        if (PlayerLevel() < 2)
            DrawText(175, 400, levelTooLowText, red);
        break;
    default:
        break;
    }
}

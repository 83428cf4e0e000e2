/*
 * Builds each frame back to front from the global stage: background, stage layers, the current
 * view's controls, the side panel, the two speech balloons, the board overlay, the white fade, and
 * finally the options menu and question box on top. The controls are gated by stage.controlsShown
 * and stage.viewMode, and only one view's set is drawn. hintState is reset at the start so that
 * controls drawn later in the pass can replace it. DrawTextGrid renders the balloons' text cells.
 */
#include "screens/main_screen.h"

#include "frame/media.h"
#include "frame/overlays.h"
#include "kit/kit.h"
#include "save/slots.h"
#include "screens/blackboard.h"
#include "screens/command_menu.h"
#include "screens/main_controls.h"
#include "screens/status_panel.h"
#include "script/layer_roles.h"
#include "script/stage.h"
#include "script/view_modes.h"

namespace {

// The hint line shows the description box unless a hovered control picks another hint.
constexpr int DescriptionHint = 16;

// Any index outside 0 to 4 falls back to Font16; for example, 7 gives Font16.
int FontOfIndex(int index) {
    const int fonts[5] = {Font14, Font16, Font28, Font40, Font52};
    return index >= 0 && index < 5 ? fonts[index] : Font16;
}

void DrawBackground() {
    if (!stage.backgroundShown || stage.bgImage == 0)
        return;
    // The command view shows the wingless creatures lower, so their background rises.
    const int lift = stage.viewMode == CommandView && CurrentKind() != 0 ? 80 : 0;
    DrawImageRotated(stage.bgX, stage.bgY - lift, stage.bgCenterX, stage.bgCenterY, stage.bgScale,
                     stage.bgAngle, stage.bgImage, 0, stage.bgFlipped);
}

void DrawLayers() {
    if (!stage.layersShown)
        return;
    for (const StageLayer& layer : stage.layers) {
        // Alpha 255 draws opaque without touching the blend mode; any other alpha draws at that
        // strength and then resets. Layers draw in array order, so later ones cover earlier ones.
        if (layer.alpha != 255)
            SetBlendMode(1, layer.alpha);
        if (layer.image != 0)
            DrawImageRotated(layer.x, layer.y, layer.centerX, layer.centerY, layer.scale,
                             layer.angle, layer.image, 1, layer.flipped);
        if (layer.alpha != 255)
            SetBlendMode(0, 0);
    }
}

void DrawSidePanelStep() {
    if (!stage.sidePanelShown)
        return;
    DrawSidePanel();
    // The hint line and the click marker appear only along with the side panel.
    DrawHintLine();
    if (stage.clickWaitShown && MarkImages[0] != 0)
        DrawImage(ClickMarkX, ClickMarkY, MarkImages[0], 1);
}

void DrawBalloon(int shown, const StageLayer& anchor, int pictureDx, int pictureDy, int textDx,
                 int textDy) {
    // Only exactly 1 shows the balloon. The text is drawn even when no balloon picture is loaded,
    // at offsets from the anchor layer's position.
    if (shown != 1)
        return;
    if (stage.balloonImage != 0)
        DrawImage(anchor.x + pictureDx, anchor.y + pictureDy, stage.balloonImage, 1);
    DrawTextGrid(stage.balloonText, anchor.x + textDx, anchor.y + textDy);
}

// Layer 0 carries the balloon of no known guest.
const StageLayer& GuestAnchor() {
    const int layer = GuestAnchorLayer(stage.speakingGuest);
    // A negative anchor layer falls back to layer 0.
    return stage.layers[layer >= 0 ? layer : 0];
}

void DrawWhiteFade() {
    if (!stage.whiteFadeOn)
        return;
    // whiteLevel is the blend strength of the white picture over the whole screen.
    SetBlendMode(1, stage.whiteLevel);
    if (stage.whiteImage != 0)
        DrawImage(0, 0, stage.whiteImage, 1);
    SetBlendMode(0, 0);
}

} // namespace

void DrawTextGrid(const TextCell grid[TextRows][TextColumns], int originX, int originY) {
    const int white = MakeColor(255, 255, 255);
    // Each pair of adjacent cells forms one two-byte character, drawn in the first cell's font and
    // colour; the second cell only supplies its byte. x advances by the measured width of the
    // pair, so proportional text does not keep fixed columns.
    for (int r = 0; r < TextRows; r++) {
        const int y = originY + 18 * r;
        int x = originX;
        for (int k = 0; k < TextColumns / 2; k++) {
            const TextCell& first = grid[r][2 * k];
            const char text[3] = {static_cast<char>(first.ch),
                                  static_cast<char>(grid[r][2 * k + 1].ch), 0};
            const int font = FontOfIndex(first.fontIndex);
            DrawTextWithFont(x + 1, y + 1, text, white, font, 0, 0);
            DrawTextWithFont(x, y, text, MakeColor(first.red, first.green, first.blue), font, 0, 0);
            x += MeasureTextWidthWithFont(text, 2, font);
        }
    }
}

void DrawMainScreen() {
    // Reset every frame, so the hint reflects only a control hovered in this frame.
    hintState = DescriptionHint;
    // The kit keeps the brightness set here for all later drawing, this frame and the next
    // ones, so the screen stays dark after a finished black-out until a black-in.
    if (stage.blackFadeOn == 1)
        SetDrawBrightness(stage.brightness, stage.brightness, stage.brightness);
    DrawBackground();
    DrawLayers();
    if (stage.controlsShown && stage.viewMode == CommandView) {
        DrawCommandPanel();
        DrawStatusPanel();
        DrawCommandLabels();
    }
    if (stage.controlsShown && stage.viewMode == RoomView) {
        // The board is drawn between the buttons and their captions, so the captions stay on top
        // of it.
        DrawCircleButtons();
        if (boardOut)
            DrawBoard();
        DrawCircleCaptions();
    }
    DrawSidePanelStep();
    // In the room view the host's balloon and text move 40 pixels left; the guest's balloon always
    // uses -40.
    const int shift = stage.viewMode == RoomView ? -40 : 0;
    DrawBalloon(stage.hostBalloonShown, stage.layers[HostAnchorLayer], shift, -180,
                shift + BalloonTextInset, -165);
    DrawBalloon(stage.guestBalloonShown, GuestAnchor(), -40, -255, -40 + BalloonTextInset, -240);
    // The board overlay lies under the white fade, while the options menu and question box draw
    // after the fade, the question box last of all.
    if (boardOverlayOpen)
        DrawBoardOverlay();
    DrawWhiteFade();
    if (optionsOpen)
        DrawOptionsMenu();
    if (stage.questionPending)
        DrawQuestionBox();
}

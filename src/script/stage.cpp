/*
 * Owns the one stage and the resets that scenes, view switches and guest arrivals call to put
 * layers, background, toggles and guest values back. Layouts come from tables indexed by
 * CurrentKind(), so kinds 0 to 2 each get their own positions. AdvanceStage is the per-frame step:
 * it moves layers and the background by their velocities, then steps each layer's fade by 255 /
 * fadeSpeed and clamps it at either end.
 */
#include "script/stage.h"

#include "frame/overlays.h"
#include "save/slots.h"
#include "script/layer_roles.h"
#include "script/motion.h"
#include "script/view_modes.h"

StageState stage;

namespace {

// The background scale of the command view: 4/3 as a single-precision value.
constexpr double CommandViewBgScale = static_cast<double>(4.0f / 3.0f);

// One row per creature kind: the centre point and y shared by the ordinary layers, and the board's
// top-left corner.
struct RoomLayout {
    int centerX, centerY, y;
    int boardX, boardY;
};
const RoomLayout roomLayouts[3] = {
    {150, 75, 220, 199, 233},
    {120, 90, 320, 380, 190},
    {125, 125, 300, 380, 190},
};

// One row per creature kind; in the command view every layer, the board included, shares one
// centre and y.
struct CommandLayout {
    int centerX, centerY, y;
};
const CommandLayout commandLayouts[3] = {
    {200, 100, 200},
    {160, 120, 270},
    {160, 160, 230},
};

// Also clears scale, angle and flip, so a placed layer is drawn upright at its natural size.
void PlaceLayer(StageLayer& layer, int x, int y, int centerX, int centerY) {
    layer.x = x;
    layer.y = y;
    layer.centerX = centerX;
    layer.centerY = centerY;
    layer.scale = 1.0;
    layer.angle = 0;
    layer.flipped = 0;
}

// Scripts set positions and velocities to any value; a position kept moving for long wraps
// around instead of overflowing.
int WrappingAdd(int a, int b) {
    // Adding as unsigned wraps modulo 2^32 instead of overflowing a signed int: INT_MAX plus 1
    // comes back as INT_MIN.
    return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}

// Stops the layer's drift and makes it fully opaque; fadeDirection is left as it is.
void StillLayer(StageLayer& layer) {
    layer.velocityX = 0;
    layer.velocityY = 0;
    layer.alpha = 255;
}

} // namespace

void InitStage() {
    // Value-initialising zeroes every field first; the lines below set only the non-zero defaults.
    stage = StageState{};
    InitOverlays();
    InitMotion();
    for (StageLayer& layer : stage.layers) {
        layer.scale = 1.0;
        layer.alpha = 255;
    }
    // viewMode has to be set before ResetBackground, which picks the background scale from it: the
    // room view gets 1.0.
    stage.viewMode = RoomView;
    ResetBackground();
    stage.backgroundShown = 1;
    ClearTextGrid(stage.balloonText, &stage.balloonRow, &stage.balloonColumn);
    ClearTextGrid(stage.descriptionText, &stage.descriptionRow, &stage.descriptionColumn);
    stage.textFontIndex = 1;
    stage.hostBalloonShown = -1;
    stage.guestBalloonShown = -1;
    stage.brightness = 255;
    stage.fadeSpeed = 10;
}

void ClearLayers() {
    for (StageLayer& layer : stage.layers) {
        PlaceLayer(layer, 0, 0, 0, 0);
        StillLayer(layer);
    }
}

void ResetRoomLayout() {
    const RoomLayout& l = roomLayouts[CurrentKind()];
    // Layers 0 to 20 share x 330 and the kind's y and centre; the board, layer 21, is then placed
    // by its top-left corner with centre 0, 0. For kind 1: layers at (330, 320) around (120, 90),
    // board at (380, 190).
    for (int i = 0; i < StageLayerCount - 1; i++) {
        PlaceLayer(stage.layers[i], 330, l.y, l.centerX, l.centerY);
        StillLayer(stage.layers[i]);
    }
    PlaceLayer(stage.layers[BoardLayer], l.boardX, l.boardY, 0, 0);
    StillLayer(stage.layers[BoardLayer]);
}

void ResetCommandLayout() {
    const CommandLayout& l = commandLayouts[CurrentKind()];
    // Unlike the room layout, the board layer gets the same place as all the others here.
    for (StageLayer& layer : stage.layers) {
        PlaceLayer(layer, 400, l.y, l.centerX, l.centerY);
        StillLayer(layer);
    }
}

void ResetBackground() {
    stage.bgX = 320;
    stage.bgY = 240;
    stage.bgCenterX = 320;
    stage.bgCenterY = 240;
    stage.bgVelocityX = 0;
    stage.bgVelocityY = 0;
    stage.bgAngle = 0;
    stage.bgFlipped = 0;
    stage.bgScale = stage.viewMode == RoomView ? 1.0 : CommandViewBgScale;
}

void ResetShowToggles() {
    stage.backgroundShown = 1;
    stage.layersShown = 0;
    stage.controlsShown = 0;
    stage.sidePanelShown = 0;
    stage.hostBalloonShown = -1;
    stage.questionPending = 0;
    optionsOpen = 0;
    boardOut = 0;
    boardOverlayOpen = 0;
}

void ResetHostForGuestScene() {
    const RoomLayout& l = roomLayouts[CurrentKind()];
    // Layers 7 to 13 hold the host's figure; they move to x 455 at the room layout's y, and the
    // host's countdown goes to 0 as ResetIdleMotion leaves it.
    for (int i = 7; i <= 13; i++)
        PlaceLayer(stage.layers[i], 455, l.y, l.centerX, l.centerY);
    hostMotionCountdown = 0;
}

void ResetGuestFigure() {
    // Guest layers 1 to 18 without the host's 7 to 13: layers 1 to 3 sit at y 275, 4 to 6 at 300,
    // and 14 to 18 at 305 when guestSeated is non-zero, else 275. Layers 0 and 19 to 21 are not
    // touched.
    for (int i = 1; i <= 18; i++) {
        if (i >= 7 && i <= 13)
            continue;
        const int y = i <= 3 ? 275 : i <= 6 ? 300 : stage.guestSeated ? 305 : 275;
        PlaceLayer(stage.layers[i], 170, y, 150, 200);
    }
}

void ResetGuestScene() {
    ResetHostForGuestScene();
    ResetGuestFigure();
    guestMotionCountdown = 0;
    extraGuestCountdown = 0;
}

void ResetGuestValues() {
    stage.guestId = 0;
    stage.speakingGuest = 0;
    stage.motionStopLevel = 0;
    stage.guestBalloonShown = -1;
    stage.extraGuestMotion = 0;
    guestMotionCountdown = 0;
    guestBobOffset = 0;
    extraGuestCountdown = 0;
    extraGuestBobOffset = 0;
}

void ClearTextGrid(TextCell grid[TextRows][TextColumns], int* row, int* column) {
    for (int r = 0; r < TextRows; r++)
        for (int c = 0; c < TextColumns; c++)
            grid[r][c] = TextCell{0, 1, 0, 0, 0};
    *row = 0;
    *column = 0;
}

void AdvanceStage() {
    for (StageLayer& layer : stage.layers) {
        layer.x = WrappingAdd(layer.x, layer.velocityX);
        layer.y = WrappingAdd(layer.y, layer.velocityY);
    }
    stage.bgX = WrappingAdd(stage.bgX, stage.bgVelocityX);
    stage.bgY = WrappingAdd(stage.bgY, stage.bgVelocityY);
    // A fade speed of 0 or below would divide by zero; such a fade holds still.
    if (stage.fadeSpeed <= 0)
        return;
    for (StageLayer& layer : stage.layers) {
        // dir * 255 is divided with truncation toward zero: at fadeSpeed 10 the step is 25, so a
        // fade out from 255 reaches 5 after ten frames and is clamped to 0 and stopped on the
        // eleventh.
        layer.alpha += layer.fadeDirection * 255 / stage.fadeSpeed;
        if (layer.alpha < 0) {
            layer.alpha = 0;
            layer.fadeDirection = 0;
        } else if (layer.alpha >= 255) {
            layer.alpha = 255;
            layer.fadeDirection = 0;
        }
    }
}

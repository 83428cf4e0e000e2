/*
 * Moves play between the command view and the room view. Each switch reloads every layer picture
 * from that view's folder, resets the layout and idle motion, and sets the background scale, the
 * side panel and the motion stop level. Each switch also records the new stage.viewMode.
 */
#include "script/views.h"

#include <cstdio>

#include "frame/media.h"
#include "frame/overlays.h"
#include "frame/play_state.h"
#include "frame/sound_effects.h"
#include "kit/kit.h"
#include "save/slots.h"
#include "script/interpreter.h"
#include "script/layer_roles.h"
#include "script/motion.h"
#include "script/stage.h"
#include "script/view_modes.h"

void EnterCommandView() {
    PlaySoundEffect(ConfirmSound);
    ShowCommandView();
}

void ShowCommandView() {
    stage.lastActivityMs = GetTickMs();
    stage.sidePanelShown = 1;
    for (StageLayer& layer : stage.layers) {
        char path[1500];
        std::snprintf(path, sizeof path, "PAMU\\ch\\convert\\%.*s",
                      static_cast<int>(sizeof layer.imageName), layer.imageName);
        const int image = LoadImageFile(path);
        // The 4/3 is divided in float and then widened, so bgScale holds the float value near
        // 1.3333334, not the double 4/3.
        stage.bgScale = static_cast<double>(4.0f / 3.0f);
        if (layer.image != 0)
            FreeImage(layer.image);
        layer.image = image;
    }
    ResetCommandLayout();
    ResetIdleMotion();
    // The large creature always faces the same way.
    if (stage.layers[HostAnchorLayer].flipped)
        for (int i = FirstHostFigureLayer; i <= LastHostFigureLayer; i++)
            stage.layers[i].flipped = 0;
    stage.motionStopLevel = 1;
    stage.viewMode = CommandView;
}

void EnterRoomView() {
    ResetIdleMotion();
    idleDeadline = 0;
    // Marks blinking in the status panel vanish with it.
    ClearStatChanges();
    stage.viewMode = RoomView;
    ReloadLayerImages("PAMU\\ch\\");
    // Replaces the anchor picture just reloaded with the board pose and writes its name back, so
    // later reloads from stored names load the same pose.
    if (boardOut && CurrentKind() == 0) {
        StageLayer& body = stage.layers[HostAnchorLayer];
        if (body.image != 0)
            FreeImage(body.image);
        body.image = LoadImageFile("PAMU\\ch\\pafu\\pafu_defo_02.png");
        std::snprintf(body.imageName, sizeof body.imageName, "%s", "pafu\\pafu_defo_02.png");
        stage.motionStopLevel = 1;
    } else {
        stage.motionStopLevel = 0;
    }
    // Set after the reload, undoing the command view's 4/3.
    stage.bgScale = 1.0;
    ResetRoomLayout();
    stage.sidePanelShown = 0;
}

/*
 * Switches back to the room view and reloads every layer's picture by its kept name from the room
 * view's folder.
 */
#include "script/room_view.h"

#include <cstdio>

#include "frame/platform/kit.h"
#include "rules/follow_ups.h"
#include "script/stage.h"

void EnterRoomView() {
    ResetIdleMotion();
    idleDeadline = 0;
    stage.viewMode = 1;
    for (StageLayer& layer : stage.layers) {
        if (layer.image != 0)
            FreeImage(layer.image);
        char path[1500];
        // %.*s caps the read at imageName's size, even when no zero ends the name.
        std::snprintf(path, sizeof path, "PAMU\\ch\\%.*s", static_cast<int>(sizeof layer.imageName),
                      layer.imageName);
        layer.image = LoadImageFile(path);
    }
    stage.motionStopLevel = 0;
    // Only the scale is reset here; the background's position, velocity and angle are kept.
    stage.bgScale = 1.0;
    ResetRoomLayout();
    stage.sidePanelShown = 0;
}

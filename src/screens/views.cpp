/*
 * Switches the stage to the command view. It records the activity time, shows the side panel and
 * reloads every layer's picture by name from the convert folder, freeing the old image only after
 * the new one is loaded. It then resets the layout and idle motion and unflips layers 7 to 13.
 */
#include "screens/views.h"

#include <cstdio>

#include "frame/media.h"
#include "frame/platform/kit.h"
#include "script/stage.h"

void EnterCommandView() {
    stage.lastActivityMs = GetTickMs();
    PlaySoundEffect(4);
    stage.sidePanelShown = 1;
    for (StageLayer& layer : stage.layers) {
        char path[1500];
        // The %.* precision bounds the name by its field size even when the name has no
        // terminator.
        std::snprintf(path, sizeof path, "PAMU\\ch\\convert\\%.*s",
                      static_cast<int>(sizeof layer.imageName), layer.imageName);
        const int image = LoadImageFile(path);
        stage.bgScale = static_cast<double>(4.0f / 3.0f);
        if (layer.image != 0)
            FreeImage(layer.image);
        layer.image = image;
    }
    ResetCommandLayout();
    ResetIdleMotion();
    // The large creature always faces the same way.
    if (stage.layers[10].flipped)
        for (int i = 7; i <= 13; i++)
            stage.layers[i].flipped = 0;
    stage.motionStopLevel = 1;
    stage.viewMode = 0;
}

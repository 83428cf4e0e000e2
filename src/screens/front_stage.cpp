/*
 * Loads pictures straight onto the stage background or a stage layer, releasing any picture
 * already there first.
 */
#include "screens/front_stage.h"

#include "kit/kit.h"
#include "script/stage.h"

void ReplaceBackground(const char* path) {
    if (stage.bgImage != 0)
        FreeImage(stage.bgImage);
    stage.bgImage = LoadImageFile(path);
}

void PutLayerPicture(int layer, const char* path) {
    if (layer < 0 || layer >= StageLayerCount)
        return;
    StageLayer& l = stage.layers[layer];
    if (l.image != 0)
        FreeImage(l.image);
    l.image = LoadImageFile(path);
    l.imageName[0] = 0;
}

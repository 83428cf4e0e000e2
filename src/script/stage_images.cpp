/*
 * Frees or reloads the pictures held by the stage's layers; a reload joins a folder prefix to each
 * layer's stored name.
 */
#include <cstdio>

#include "kit/kit.h"
#include "script/stage.h"

void ClearLayerImage(StageLayer& layer) {
    if (layer.image != 0)
        FreeImage(layer.image);
    layer.image = 0;
    layer.imageName[0] = 0;
}

void ReloadLayerImages(const char* folder) {
    for (StageLayer& layer : stage.layers) {
        char path[1500];
        // The precision bounds the name to its buffer even without a terminator.
        std::snprintf(path, sizeof path, "%s%.*s", folder, static_cast<int>(sizeof layer.imageName),
                      layer.imageName);
        if (layer.image != 0)
            FreeImage(layer.image);
        layer.image = LoadImageFile(path);
    }
}

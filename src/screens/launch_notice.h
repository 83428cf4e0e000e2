// The notice of the very first run, agreed to by clicking one of the creatures.
#pragma once

// The notice's pictures by layer: the faded garden and the three creatures to click.
struct LayerPicture {
    int layer;
    const char* path;
};
extern const LayerPicture launchNoticePictures[6];

// The launch notice's step function (steps 0 to 4); returns how many steps to move.
int LaunchNoticeStep(int step);

// Pictures the front screens put on the stage themselves, outside any scene.
#pragma once

// Releases the background picture, if any, and loads the one at path.
void ReplaceBackground(const char* path);

// Releases the layer's picture, if any, and loads the one at path; the layer keeps no name,
// since front-screen pictures are never reloaded by a view switch.
void PutLayerPicture(int layer, const char* path);

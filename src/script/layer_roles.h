// What the game itself keeps on some of the stage's layers. Scenes may put any picture on
// any layer; these are the layers the program reads or fills by number.
#pragma once

// The host creature's anchor: its x and y place the host's balloon and clickable body.
constexpr int HostAnchorLayer = 10;
// The host's figure in the command view and in guest scenes.
constexpr int FirstHostFigureLayer = 7;
constexpr int LastHostFigureLayer = 13;
// The host's sprite set lies on the three layers from here: the wings, then the body.
constexpr int FirstHostSpriteLayer = 8;
// The host's two wings, turned together while it flaps.
constexpr int HostWingLayers[2] = {8, 9};
// The third guest's two wings.
constexpr int GuestWingLayers[2] = {14, 15};
// The blackboard in the room view; its x, y is the picture's top-left corner.
constexpr int BoardLayer = 21;

// The layer that carries guest 1, 2 or 3's balloon and saved picture; -1 for any other.
constexpr int GuestAnchorLayer(int guest) {
    return guest == 1 ? 1 : guest == 2 ? 4 : guest == 3 ? 16 : -1;
}

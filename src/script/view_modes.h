// The two views of play, by stage.viewMode.
#pragma once

// The creature large, with the command panel and the side panel.
constexpr int CommandView = 0;
// The creature about the room, with the circle buttons.
constexpr int RoomView = 1;

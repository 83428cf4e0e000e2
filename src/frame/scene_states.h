// The screens of the frame loop, by frameState.sceneState.
#pragma once

constexpr int LaunchNoticeState = 0;
constexpr int TitleState = 1;
constexpr int DayGreetingState = 2;
// Play proper: the main screen with the creature, its controls and scenes.
constexpr int PlayState = 3;

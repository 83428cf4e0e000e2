// The frame loop's own values and the input state it writes once per frame. Every tier
// reads them; a lower tier asks the loop for something by writing a value here (the end of
// the program through endRequested).
#pragma once

// Surfaces that open where the pointer already is (a question box over the answer just
// clicked, the slot list over the title's menu, the creature choice over the slot row): the
// second press of a double click would answer them unseen, so their controls take no click
// during their first frames (screens/button.h).
enum OpeningSurface {
    NoSurface = -1,
    QuestionBoxSurface,
    SlotListSurface,
    CreatureChoiceSurface,
    OpeningSurfaceCount,
};

struct FrameState {
    int sceneState; // 0 launch notice, 1 title, 2 day greeting, 3 play
    int sceneStep;
    int endRequested;
    int frameStartMs;
    int fpsWindowStartMs;
    int fpsFrameCount;
    int fpsValue;
    int fpsShown;
    int f1HeldLastFrame;
    int pointerState;
    int interfaceHidden;
    // Frames run since start-up.
    int frameNumber;
    // By OpeningSurface: the last frame a control of the surface was tested, and the frame
    // it opened (was tested without having been the frame before).
    int surfaceSeenFrame[OpeningSurfaceCount];
    int surfaceOpenedFrame[OpeningSurfaceCount];
};
extern FrameState frameState;

// Start-up values of the frame loop's values.
void InitFrameState();

// Written by PollInput; a consumer takes a click only through TakeLeftClick,
// TakeRightClick or TakeEveryClick, so that each click has one taker.
struct InputState {
    int mouseX, mouseY;
    int leftHeld;  // 0/1
    int rightHeld; // 0/2
    int leftClick;
    int rightClick;
    int leftDoubleClick;
    int rightDoubleClick;
    int leftHeldLastFrame;
    int rightHeldLastFrame;
    int lastLeftClickMs; // 0 = none
    int lastRightClickMs;
};
extern InputState input;

// Reads the mouse once into the input state: clicks on release, double clicks under
// 400 ms, and no clicks at all while the game window is not the active one.
void PollInput();
// No button held or clicked, no click remembered.
void InitInput();

// The one door for the frame's clicks: true when the click was pending, which it no longer
// is for anyone after.
bool TakeLeftClick();
bool TakeRightClick();
// Takes both clicks and both double clicks; true when any was pending.
bool TakeEveryClick();

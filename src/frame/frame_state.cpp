/*
 * Holds the frame loop's one FrameState and resets it to start-up values: all zero except
 * pointerState -1 and each surface last seen at frame -2.
 */
#include "frame/frame_state.h"

FrameState frameState;

void InitFrameState() {
    frameState = FrameState{};
    frameState.pointerState = -1;
    for (int& seen : frameState.surfaceSeenFrame)
        seen = -2;
}

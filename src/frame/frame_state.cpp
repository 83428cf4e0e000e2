#include "frame/frame_state.h"

FrameState frameState;

void InitFrameState() {
    frameState = FrameState{};
    frameState.pointerState = -1;
}

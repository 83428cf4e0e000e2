// Keyboard and mouse as the game reads them, from the backend's raw state.
#include "kit/backend.h"
#include "kit/kit.h"

int IsKeyDown(int keyCode) {
    if (keyCode < 0 || keyCode >= KeyCount)
        return 0;
    return rawInput.keys[keyCode] || rawInput.keyLatch[keyCode] ? 1 : 0;
}

int GetMousePosition(int* x, int* y) {
    if (x)
        *x = rawInput.mouseX;
    if (y)
        *y = rawInput.mouseY;
    return 0;
}

int GetMouseButtons() {
    const int buttons = rawInput.buttons | rawInput.pressLatch;
    rawInput.pressLatch = 0;
    return buttons;
}

int ShowMouseCursor(int flag) {
    if (backend)
        backend->showCursor(flag);
    return 0;
}

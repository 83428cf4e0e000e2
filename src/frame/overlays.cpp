/*
 * Defines the open-over-play flags and resets all three to closed.
 */
#include "frame/overlays.h"

int optionsOpen;
int boardOut;
int boardOverlayOpen;

void InitOverlays() {
    optionsOpen = 0;
    boardOut = 0;
    boardOverlayOpen = 0;
}

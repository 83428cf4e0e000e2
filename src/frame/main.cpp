/*
 * Runs the game and hands its result to the process as the exit code.
 */
#include "frame/main_loop.h"

int main() {
    return RunGame();
}

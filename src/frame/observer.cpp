/*
 * Holds the one shared set of game event hooks, all unset at start.
 */
#include "frame/observer.h"

GameObserver gameObserver = {nullptr, nullptr, nullptr, nullptr, nullptr};

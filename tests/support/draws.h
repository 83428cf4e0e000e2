// Fixing what the game's next random draw will be, so that a table of cases can name the
// draw each case is about.
#pragma once

#include <cstdint>

#include "kit/backend.h"
#include "kit/kit.h"

// Seeds the kit so that its next RandomUpTo(highest) returns draw (0 <= draw <= highest).
inline void NextDrawIs(int highest, int draw) {
    for (uint64_t seed = 1;; seed++) {
        SeedRandom(seed);
        if (RandomUpTo(highest) == draw) {
            SeedRandom(seed);
            return;
        }
    }
}

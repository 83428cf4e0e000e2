// The faces that every creature shares: one set of moods, drawn the same way at any size so
// that hosts and guests read alike.
#pragma once

#include "draw.h"

#include <cairo.h>

enum class Mood {
    Default,
    Happy,
    Laugh,
    Angry,
    Sad,
    Cry,
    Surprise,
    Sleepy,
    Sleep,
    Blush,
    Eat,
    Shout
};

struct MoodName {
    Mood mood;
    // The word in picture names: "<creature>_<word>_01.png".
    const char* word;
};

// Every mood with its file word; the hosts and the guests draw all but Shout.
extern const MoodName kMoods[11];

// Draws eyes, brows, mouth, cheeks and the mood's extras for a face centred at (cx, cy);
// unit is half the distance between the eyes.
void DrawFace(cairo_t* cr, Mood mood, double cx, double cy, double unit);

// The one behaviour behind every immediate control: a rectangle, a tag and a hit rule give
// whether the pointer is over it and whether it was clicked. A control calls it, draws
// itself from `hovered` and acts on `clicked`.
#pragma once

// How a control tests the pointer against its rectangle.
enum class HitRule {
    // left <= x < right and top <= y < bottom, as IsPointerOver tests it: entering the
    // rectangle plays the hover sound once.
    Hover,
    // left < x <= right and top < y <= bottom, silent: the options menu lines and the
    // question box answers, which test the pointer themselves.
    ModalBand,
};

// A surface that opens under the pointer takes no click during its first 12 frames (about
// 200 ms): a double click's second press comes 100 to 300 ms after the first.
constexpr int OpeningGuardFrames = 12;

struct Button {
    int left, top, right, bottom;
    int tag = 0;
    HitRule rule = HitRule::Hover;
    // The OpeningSurface the button belongs to, or NoSurface.
    int surface = -1;
};

struct ButtonState {
    bool hovered;
    bool clicked;
};

// Tests the pointer against the button (never over while the game window is inactive);
// when it is over it and `takesClick`, a pending left click is taken and reported. On a
// surface in its first OpeningGuardFrames frames the click is taken but not reported: it
// was meant for what was there before.
ButtonState ButtonBehavior(const Button& button, bool takesClick = true);

// The surface is gone (its question answered): when it is next tested it opens anew.
void CloseSurface(int surface);

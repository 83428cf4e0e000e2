// The real window's events: SDL's events become the input journal's raw events (keys by
// the kit's key codes, buttons, pointer, text, composition, focus, the close box); the
// window keeps Alt+Enter for itself.
#include <SDL.h>

#include <algorithm>

#include "kit/backend.h"
#include "kit/headless.h"
#include "kit/input_journal.h"
#include "kit/window_kit.h"
#include "kit/window_layout.h"
#include "kit/window_state.h"

namespace {

// Keyboard scan codes (set 1, as the game numbers keys) of the SDL keys we report.
struct ScanCode {
    SDL_Scancode sdl;
    int code;
};
const ScanCode scanCodes[] = {
    {SDL_SCANCODE_ESCAPE, 1},     {SDL_SCANCODE_1, 2},        {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},          {SDL_SCANCODE_4, 5},        {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},          {SDL_SCANCODE_7, 8},        {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},         {SDL_SCANCODE_0, 11},       {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},       {SDL_SCANCODE_Q, 16},       {SDL_SCANCODE_W, 17},
    {SDL_SCANCODE_E, 18},         {SDL_SCANCODE_R, 19},       {SDL_SCANCODE_T, 20},
    {SDL_SCANCODE_Y, 21},         {SDL_SCANCODE_U, 22},       {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24},         {SDL_SCANCODE_P, 25},       {SDL_SCANCODE_RETURN, 28},
    {SDL_SCANCODE_LCTRL, 29},     {SDL_SCANCODE_A, 30},       {SDL_SCANCODE_S, 31},
    {SDL_SCANCODE_D, 32},         {SDL_SCANCODE_F, 33},       {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35},         {SDL_SCANCODE_J, 36},       {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38},         {SDL_SCANCODE_LSHIFT, 42},  {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_X, 45},         {SDL_SCANCODE_C, 46},       {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48},         {SDL_SCANCODE_N, 49},       {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_RSHIFT, 54},    {SDL_SCANCODE_LALT, 56},    {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_F1, 59},        {SDL_SCANCODE_F2, 60},      {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62},        {SDL_SCANCODE_F5, 63},      {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},        {SDL_SCANCODE_F8, 66},      {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, 68},       {SDL_SCANCODE_F11, 87},     {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_RCTRL, 157},  {SDL_SCANCODE_HOME, 199},
    {SDL_SCANCODE_UP, 200},       {SDL_SCANCODE_PAGEUP, 201}, {SDL_SCANCODE_LEFT, 203},
    {SDL_SCANCODE_RIGHT, 205},    {SDL_SCANCODE_END, 207},    {SDL_SCANCODE_DOWN, 208},
    {SDL_SCANCODE_PAGEDOWN, 209}, {SDL_SCANCODE_INSERT, 210}, {SDL_SCANCODE_DELETE, 211},
};

int ScanCodeOf(SDL_Scancode sdl) {
    for (const ScanCode& s : scanCodes)
        if (s.sdl == sdl)
            return s.code;
    return -1;
}
void Compose(const char* utf8, int start, int length) {
    JournalInput(HeadlessInputType::Compose, std::max(start, 0), std::max(length, 0), 0, utf8);
}

// The system's candidate window opens below the text being composed.
void FollowInputMethodSpot() {
    SDL_Rect at = {0, 0, 1, 0};
    if (!TextInputSpot(&at.x, &at.y, &at.h))
        return;
    // The spot is in game pixels; the system places its window in window coordinates.
    at = GameRectToWindow(at);
    if (at.x == win.inputMethodSpot.x && at.y == win.inputMethodSpot.y &&
        at.h == win.inputMethodSpot.h)
        return;
    win.inputMethodSpot = at;
    SDL_SetTextInputRect(&at);
}
// The pointer in game pixels, from where it is in the window or, outside it, from where it
// is on the screen relative to the window; returns the buttons held.
Uint32 ReadPointer(int* gameX, int* gameY) {
    int x;
    int y;
    Uint32 held;
    if (SDL_GetMouseFocus() == win.window) {
        held = SDL_GetMouseState(&x, &y);
    } else {
        int wx, wy;
        held = SDL_GetGlobalMouseState(&x, &y);
        SDL_GetWindowPosition(win.window, &wx, &wy);
        x -= wx;
        y -= wy;
    }
    int windowWidth, windowHeight, pixelWidth, pixelHeight;
    WindowSizes(&windowWidth, &windowHeight, &pixelWidth, &pixelHeight);
    PointerToGame(win.layout, x, y, windowWidth, windowHeight, pixelWidth, pixelHeight, gameX,
                  gameY);
    return held;
}
// Alt+Enter belongs to the window, not to the game: the window takes the key and its release.
bool TakeWindowKey(const SDL_KeyboardEvent& e) {
    if (e.type == SDL_KEYUP && e.keysym.scancode == win.takenKey &&
        win.takenKey != SDL_SCANCODE_UNKNOWN) {
        win.takenKey = SDL_SCANCODE_UNKNOWN;
        return true;
    }
    const bool enter =
        e.keysym.scancode == SDL_SCANCODE_RETURN || e.keysym.scancode == SDL_SCANCODE_KP_ENTER;
    if (e.type != SDL_KEYDOWN || !enter || !(e.keysym.mod & KMOD_ALT))
        return false;
    if (!e.repeat)
        ToggleFullScreen();
    win.takenKey = e.keysym.scancode;
    return true;
}

// The button bits of the journal (1 left, 2 right, 4 middle) of an SDL button.
int ButtonBit(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 4;
    default:
        return 0;
    }
}

} // namespace

// SDL's events become the journal's raw events; the system's key repeat is left out, as
// the journal repeats held keys itself.
void PumpWindowEvents() {
    FollowInputMethodSpot();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            rawInput.quit = 1;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                JournalInput(HeadlessInputType::Close, 0, 0, 0);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                JournalInput(HeadlessInputType::Focus, 0, 0, 1);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                JournalInput(HeadlessInputType::Focus, 0, 0, 0);
            else
                WindowChanged(e.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (TakeWindowKey(e.key))
                break;
            const int code = ScanCodeOf(e.key.keysym.scancode);
            if (code >= 0 && !e.key.repeat)
                JournalInput(e.type == SDL_KEYDOWN ? HeadlessInputType::KeyDown
                                                   : HeadlessInputType::KeyUp,
                             0, 0, code);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (const int bit = ButtonBit(e.button.button))
                JournalInput(e.type == SDL_MOUSEBUTTONDOWN ? HeadlessInputType::Press
                                                           : HeadlessInputType::Release,
                             0, 0, bit);
            break;
        case SDL_TEXTINPUT:
            JournalInput(HeadlessInputType::Text, 0, 0, 0, e.text.text);
            break;
        case SDL_TEXTEDITING:
            Compose(e.edit.text, e.edit.start, e.edit.length);
            break;
        case SDL_TEXTEDITING_EXT:
            Compose(e.editExt.text, e.editExt.start, e.editExt.length);
            SDL_free(e.editExt.text);
            break;
        default:
            break;
        }
    }
    // The pointer as it is now, and the buttons, should an event about them have been lost
    // (a release outside the window).
    int x = 0;
    int y = 0;
    const Uint32 held = ReadPointer(&x, &y);
    JournalPointer(x, y,
                   (held & SDL_BUTTON_LMASK ? 1 : 0) | (held & SDL_BUTTON_RMASK ? 2 : 0) |
                       (held & SDL_BUTTON_MMASK ? 4 : 0));
    if (options.frameLimit >= 0 && win.presented >= options.frameLimit)
        rawInput.quit = 1;
}
void ShowWindowCursor(int flag) {
    SDL_ShowCursor(flag ? SDL_ENABLE : SDL_DISABLE);
}

void WindowInputMethod(int on) {
    if (on == win.inputMethodOn)
        return;
    win.inputMethodOn = on;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

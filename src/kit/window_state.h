// The real window's state, shared by the window's own files: the window and its
// presentation (window_backend.cpp), its events (window_events.cpp). Only the kit's window
// files include it.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "kit/window_kit.h"
#include "kit/window_layout.h"
#include "kit/window_prefs.h"

struct WindowState {
    SDL_Window* window;
    // Only when the frame is shown through a renderer; otherwise the window surface.
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    SDL_Surface* surface;
    PictureLayout layout;
    // The whole picture must be drawn again (new surface) or shown again (exposed).
    int redrawAll;
    int exposed;
    WindowPrefs prefs;
    WindowPrefs readPrefs;
    int fullscreen;
    int maximized;
    int maximizedBeforeFullscreen;
    // A key down taken by the window (Alt+Enter), whose release the game must not see.
    SDL_Scancode takenKey;
    int64_t clockStartNs;
    int inputMethodOn;
    SDL_Rect inputMethodSpot;
    int presented;
};
extern WindowState win;
extern WindowKitOptions options;

// Lays the picture out in the window again (its size changed, or a new surface).
void LayOutPicture();
// Size, state and exposure changes of the window.
void WindowChanged(const SDL_WindowEvent& e);
// Alt+Enter: borderless over the whole display, and back.
void ToggleFullScreen();
// The window's size in points and in pixels (they differ on dense displays).
void WindowSizes(int* windowWidth, int* windowHeight, int* pixelWidth, int* pixelHeight);
// A rectangle of game pixels in window coordinates, where the picture shows it.
SDL_Rect GameRectToWindow(const SDL_Rect& r);

// The window's events (window_events.cpp): SDL's events turned into the journal's raw
// events, the pointer, the cursor and the input method.
void PumpWindowEvents();
void ShowWindowCursor(int flag);
void WindowInputMethod(int on);

// The window's sound (window_sound.cpp), through SDL_mixer: without an audio device the game
// runs silent. The device opens after the first frame is shown, or as soon as something
// must play.
void OpenWindowSound();
void CloseWindowSound();
// One step of the sound's start-up left for the frames' waits: opening the device, then
// making ready one sound loaded before it opened. False when nothing is left.
bool CatchUpWindowSound();
int WindowSoundLoad(const char* path, const unsigned char* bytes, size_t size, int voices);
void WindowSoundFree(int id);
void WindowSoundPlay(int id, int voice, int loop);
void WindowSoundStop(int id);
int WindowSoundPlaying(int id);
void WindowSoundGain(int id, double gain);
int WindowMusicPlay(const char* path, const unsigned char* bytes, size_t size, int loop);
void WindowMusicStop();
int WindowMusicPlaying();
void WindowMusicGain(double gain);

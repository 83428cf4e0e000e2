// Inside the kit: what the game's own decoders make of a content file, for the content
// checker. Pictures go through the picture decoder, sounds and tunes through the mixer of
// the window (on a silent audio device), each read with its file kind's size cap.
#pragma once

#include <string>

enum class MediaKind { Picture, Sound, Tune };

// Empty when the game can use the file at path (a game path, plain or packed) as that
// kind of media; otherwise why not, in a few words. A file that does not exist is no
// problem here (the checker reports it as missing).
std::string MediaProblem(const char* path, MediaKind kind);

// The width and height of the picture at path as the game decodes it; false when it does not
// exist or cannot be decoded.
bool PictureSize(const char* path, int* width, int* height);

// Opens the game's fonts without a window, so that fonts made with CreateFontToHandle measure
// text as the game draws it; false when no Japanese Gothic face is installed (the game then
// shows no text at all).
bool OpenProbeFonts();

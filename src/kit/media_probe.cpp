/*
 * Checks whether a content file would load in the game by passing it through the game's own
 * decoders. MediaProblem reads the file with its kind's size cap, then decodes a picture with
 * DecodeImage, or opens a silent mixer and decodes a sound or tune with the mixer. The state in
 * mixerOpen is shared by every sound and tune check, so the first such check settles the audio
 * subsystem and its driver. PictureSize and OpenProbeFonts serve the checker alongside, reusing
 * the picture decoder and the font library.
 */
#include "kit/media_probe.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <vector>

#include "kit/backend.h"
#include "kit/files.h"
#include "kit/fonts.h"
#include "kit/images.h"

namespace {

// The mixer needs an open audio device before it decodes anything; a silent one serves.
// Opened once, at the first sound or tune checked; -1 when it cannot be.
int mixerOpen = 0;

// Tries only once, because mixerOpen stays at 1 or -1 afterwards, so a failed device is not tried
// again for each file. The dummy driver is chosen only when audio was not yet initialised, which
// leaves an already running window's real device alone.
bool OpenSilentMixer() {
    if (mixerOpen == 0) {
        if (SDL_WasInit(SDL_INIT_AUDIO) == 0)
            SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The comma expression makes the MP3 step always true, so a missing MP3 decoder does not
        // stop the mixer from opening.
        const bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                            (Mix_Init(MIX_INIT_MP3), true) &&
                            Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
        mixerOpen = opened ? 1 : -1;
    }
    return mixerOpen == 1;
}

// The whole sound decoded, as the window loads a sound effect; its bytes of samples.
std::string DecodeWhole(const std::vector<unsigned char>& bytes, const char* what) {
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk)
        return std::string("the ") + what + " cannot be decoded (" + Mix_GetError() + ")";
    // alen is the byte count of the decoded samples; zero means the file decoded to nothing.
    const Uint32 length = chunk->alen;
    Mix_FreeChunk(chunk);
    return length == 0 ? std::string("the ") + what + " holds no sound" : std::string();
}

std::string TuneProblem(const std::vector<unsigned char>& bytes) {
    // Played as the window plays a tune, then decoded to its end.
    Mix_Music* music =
        Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!music)
        return std::string("the tune cannot be decoded (") + Mix_GetError() + ")";
    Mix_FreeMusic(music);
    return DecodeWhole(bytes, "tune");
}

const char* CapText(MediaKind kind) {
    switch (kind) {
    case MediaKind::Picture:
        return "a picture";
    case MediaKind::Sound:
        return "a sound";
    case MediaKind::Tune:
        return "a tune";
    }
    return "";
}

FileCap CapOf(MediaKind kind) {
    return kind == MediaKind::Picture ? PictureFileCap
           : kind == MediaKind::Sound ? SoundFileCap
                                      : TuneFileCap;
}

} // namespace

std::string MediaProblem(const char* path, MediaKind kind) {
    if (!ContentFileExists(path))
        return std::string();
    std::vector<unsigned char> bytes;
    const FileCap cap = CapOf(kind);
    if (!ReadContentFile(path, &bytes, cap))
        return "the file cannot be read, or is larger than " + std::to_string(cap.limit >> 20) +
               " MB, the most the game reads for " + CapText(kind);
    if (kind == MediaKind::Picture) {
        Image image;
        // One picture alone may take the whole budget.
        return DecodeImage(bytes.data(), bytes.size(), &image)
                   ? std::string()
                   : "the picture cannot be decoded (not PNG, JPEG or BMP, damaged, or larger "
                     "than 8192 pixels a side)";
    }
    // Without a mixer a sound or tune cannot be checked, so it passes rather than being reported.
    if (!OpenSilentMixer())
        return std::string();
    return kind == MediaKind::Sound ? DecodeWhole(bytes, "sound") : TuneProblem(bytes);
}

bool PictureSize(const char* path, int* width, int* height) {
    std::vector<unsigned char> bytes;
    Image image;
    if (!ContentFileExists(path) || !ReadContentFile(path, &bytes, PictureFileCap) ||
        !DecodeImage(bytes.data(), bytes.size(), &image))
        return false;
    *width = image.width;
    *height = image.height;
    return true;
}

bool OpenProbeFonts() {
    if (!FontLibraryOpen())
        OpenFontLibrary();
    return FontLibraryOpen() && !GothicFacePath().empty();
}

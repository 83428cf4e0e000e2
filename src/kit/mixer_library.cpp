// SDL_mixer, loaded when the game first needs sound rather than with the program: it brings
// some thirty libraries of its own (synthesisers, decoders, sound servers) whose loading at
// start would hold back the first frame. The kit calls the SDL_mixer functions below as it
// would the library's; each loads the library on its first call and passes the call on.
// Without the library the game runs silent, as without an audio device.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

namespace {

void* MixerSymbol(const char* name) {
    static void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    return library ? dlsym(library, name) : nullptr;
}

template <typename Function> Function Find(const char* name) {
    return reinterpret_cast<Function>(MixerSymbol(name));
}

// A loader given its source to free frees it even when the library is missing.
template <typename Result>
Result* LoadFrom(Result* (*load)(SDL_RWops*, int), SDL_RWops* src, int freesrc) {
    if (load)
        return load(src, freesrc);
    if (src && freesrc)
        SDL_RWclose(src);
    SDL_SetError("SDL_mixer cannot be loaded");
    return nullptr;
}

} // namespace

#define FORWARD(result, name, parameters, arguments, missing)                                      \
    result SDLCALL name parameters {                                                               \
        static const auto real = Find<result(SDLCALL*) parameters>(#name);                         \
        return real ? real arguments : missing;                                                    \
    }

FORWARD(int, Mix_Init, (int flags), (flags), 0)
FORWARD(int, Mix_AllocateChannels, (int count), (count), 0)
FORWARD(int, Mix_GroupChannels, (int from, int to, int tag), (from, to, tag), 0)
FORWARD(int, Mix_Volume, (int channel, int volume), (channel, volume), 0)
FORWARD(int, Mix_HaltGroup, (int tag), (tag), 0)
FORWARD(int, Mix_PlayChannelTimed, (int channel, Mix_Chunk* chunk, int loops, int ticks),
        (channel, chunk, loops, ticks), -1)
FORWARD(int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops),
        -1)
FORWARD(int, Mix_Playing, (int channel), (channel), 0)
FORWARD(int, Mix_VolumeMusic, (int volume), (volume), 0)
FORWARD(int, Mix_PlayMusic, (Mix_Music * music, int loops), (music, loops), -1)
FORWARD(int, Mix_HaltMusic, (), (), 0)
FORWARD(int, Mix_PlayingMusic, (), (), 0)

int SDLCALL Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunkSize) {
    static const auto real = Find<int(SDLCALL*)(int, Uint16, int, int)>("Mix_OpenAudio");
    if (!real)
        return SDL_SetError("SDL_mixer cannot be loaded");
    return real(frequency, format, channels, chunkSize);
}

void SDLCALL Mix_CloseAudio() {
    static const auto real = Find<void(SDLCALL*)()>("Mix_CloseAudio");
    if (real)
        real();
}

void SDLCALL Mix_Quit() {
    static const auto real = Find<void(SDLCALL*)()>("Mix_Quit");
    if (real)
        real();
}

void SDLCALL Mix_FreeChunk(Mix_Chunk* chunk) {
    static const auto real = Find<void(SDLCALL*)(Mix_Chunk*)>("Mix_FreeChunk");
    if (real)
        real(chunk);
}

void SDLCALL Mix_FreeMusic(Mix_Music* music) {
    static const auto real = Find<void(SDLCALL*)(Mix_Music*)>("Mix_FreeMusic");
    if (real)
        real(music);
}

Mix_Chunk* SDLCALL Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
    static const auto real = Find<Mix_Chunk*(SDLCALL*)(SDL_RWops*, int)>("Mix_LoadWAV_RW");
    return LoadFrom(real, src, freesrc);
}

Mix_Music* SDLCALL Mix_LoadMUS_RW(SDL_RWops* src, int freesrc) {
    static const auto real = Find<Mix_Music*(SDLCALL*)(SDL_RWops*, int)>("Mix_LoadMUS_RW");
    return LoadFrom(real, src, freesrc);
}

// The real window's sound: SDL_mixer, each sound with a group of channels, one per voice,
// and one tune at a time.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <vector>

#include "kit/window_state.h"

namespace {

struct MixerSound {
    Mix_Chunk* chunk;
    int firstChannel;
    int voices;
    int used;
};
struct MixerState {
    int audioOpen;
    std::vector<MixerSound> sounds;
    int channelsInUse;
    Mix_Music* music;
};
MixerState mixer;

} // namespace

void OpenWindowSound() {
    mixer = MixerState{};
    // Without an audio device the game still runs, silent.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
        Mix_Init(MIX_INIT_MP3);
        mixer.audioOpen = 1;
    }
}

void CloseWindowSound() {
    if (mixer.audioOpen) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    mixer = MixerState{};
}

int WindowSoundLoad(const char*, const unsigned char* bytes, size_t size, int voices) {
    if (!mixer.audioOpen)
        return -1;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes, static_cast<int>(size)), 1);
    if (!chunk)
        return -1;
    // Each sound owns a group of mixer channels, one per voice.
    const int first = mixer.channelsInUse;
    mixer.channelsInUse += voices;
    Mix_AllocateChannels(mixer.channelsInUse);
    Mix_GroupChannels(first, first + voices - 1, first);
    mixer.sounds.push_back(MixerSound{chunk, first, voices, 1});
    return static_cast<int>(mixer.sounds.size() - 1);
}

void WindowSoundFree(int id) {
    MixerSound& s = mixer.sounds[id];
    Mix_HaltGroup(s.firstChannel);
    Mix_FreeChunk(s.chunk);
    s = MixerSound{nullptr, s.firstChannel, s.voices, 0};
}

void WindowSoundPlay(int id, int voice, int loop) {
    const MixerSound& s = mixer.sounds[id];
    Mix_PlayChannel(s.firstChannel + voice, s.chunk, loop ? -1 : 0);
}

void WindowSoundStop(int id) {
    Mix_HaltGroup(mixer.sounds[id].firstChannel);
}

int WindowSoundPlaying(int id) {
    const MixerSound& s = mixer.sounds[id];
    for (int v = 0; v < s.voices; v++)
        if (Mix_Playing(s.firstChannel + v))
            return 1;
    return 0;
}

void WindowSoundGain(int id, double gain) {
    const MixerSound& s = mixer.sounds[id];
    for (int v = 0; v < s.voices; v++)
        Mix_Volume(s.firstChannel + v, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
}

int WindowMusicPlay(const char*, const unsigned char* bytes, size_t size, int loop) {
    if (!mixer.audioOpen)
        return -1;
    mixer.music = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes, static_cast<int>(size)), 1);
    if (!mixer.music)
        return -1;
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    if (Mix_PlayMusic(mixer.music, loop ? -1 : 1) != 0) {
        Mix_FreeMusic(mixer.music);
        mixer.music = nullptr;
        return -1;
    }
    return 0;
}

void WindowMusicStop() {
    if (!mixer.music)
        return;
    Mix_HaltMusic();
    Mix_FreeMusic(mixer.music);
    mixer.music = nullptr;
}

int WindowMusicPlaying() {
    return mixer.music && Mix_PlayingMusic();
}

void WindowMusicGain(double gain) {
    if (mixer.audioOpen)
        Mix_VolumeMusic(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
}

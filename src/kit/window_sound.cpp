// The real window's sound: SDL_mixer, each sound with a group of channels, one per voice,
// and one tune at a time.
// The audio device is opened after the first frame is shown, in a frame's spare wait, or at
// once when a sound or a tune must play before that; the sounds loaded before it opened
// keep their bytes until then and are made ready one at a time in the frames' waits.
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
    // A sound loaded before the device opened: its file, until it is made ready.
    std::vector<unsigned char> waiting;
    double gain;
};
struct MixerState {
    int audioTried; // the device has been asked for (audioOpen says whether it came)
    int audioOpen;
    std::vector<MixerSound> sounds;
    int channelsInUse;
    Mix_Music* music;
};
MixerState mixer;

// Each sound owns a group of mixer channels, one per voice, at the gain it was given.
void AllocateChannels(const MixerSound& s) {
    Mix_AllocateChannels(mixer.channelsInUse);
    Mix_GroupChannels(s.firstChannel, s.firstChannel + s.voices - 1, s.firstChannel);
    for (int v = 0; v < s.voices; v++)
        Mix_Volume(s.firstChannel + v, static_cast<int>(std::lround(s.gain * MIX_MAX_VOLUME)));
}

// Opens the audio device the first time it is needed; false when there is none, and the
// game runs silent.
bool AudioReady() {
    if (mixer.audioTried)
        return mixer.audioOpen;
    mixer.audioTried = 1;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
        Mix_Init(MIX_INIT_MP3);
        mixer.audioOpen = 1;
        for (const MixerSound& s : mixer.sounds)
            AllocateChannels(s);
    }
    if (!mixer.audioOpen)
        for (MixerSound& s : mixer.sounds)
            std::vector<unsigned char>().swap(s.waiting);
    return mixer.audioOpen;
}

// Decodes a sound that waited for the device into the device's format.
void MakeReady(MixerSound& s) {
    if (s.waiting.empty() || !AudioReady())
        return;
    s.chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(s.waiting.data(), static_cast<int>(s.waiting.size())), 1);
    std::vector<unsigned char>().swap(s.waiting);
}

} // namespace

void OpenWindowSound() {
    mixer = MixerState{};
}

bool CatchUpWindowSound() {
    if (!mixer.audioTried) {
        AudioReady();
        return true;
    }
    for (MixerSound& s : mixer.sounds)
        if (!s.waiting.empty()) {
            MakeReady(s);
            return true;
        }
    return false;
}

void CloseWindowSound() {
    for (MixerSound& s : mixer.sounds)
        if (s.chunk)
            Mix_FreeChunk(s.chunk);
    if (mixer.audioOpen) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    mixer = MixerState{};
}

int WindowSoundLoad(const char*, const unsigned char* bytes, size_t size, int voices) {
    MixerSound s{nullptr, mixer.channelsInUse, voices, 1, {}, 1.0};
    if (!mixer.audioTried) {
        s.waiting.assign(bytes, bytes + size);
    } else {
        if (!mixer.audioOpen)
            return -1;
        s.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes, static_cast<int>(size)), 1);
        if (!s.chunk)
            return -1;
    }
    mixer.channelsInUse += voices;
    if (mixer.audioOpen)
        AllocateChannels(s);
    mixer.sounds.push_back(std::move(s));
    return static_cast<int>(mixer.sounds.size() - 1);
}

void WindowSoundFree(int id) {
    MixerSound& s = mixer.sounds[id];
    if (mixer.audioOpen)
        Mix_HaltGroup(s.firstChannel);
    if (s.chunk)
        Mix_FreeChunk(s.chunk);
    s = MixerSound{nullptr, s.firstChannel, s.voices, 0, {}, s.gain};
}

void WindowSoundPlay(int id, int voice, int loop) {
    MixerSound& s = mixer.sounds[id];
    MakeReady(s);
    if (s.chunk)
        Mix_PlayChannel(s.firstChannel + voice, s.chunk, loop ? -1 : 0);
}

void WindowSoundStop(int id) {
    if (mixer.audioOpen)
        Mix_HaltGroup(mixer.sounds[id].firstChannel);
}

int WindowSoundPlaying(int id) {
    const MixerSound& s = mixer.sounds[id];
    for (int v = 0; mixer.audioOpen && v < s.voices; v++)
        if (Mix_Playing(s.firstChannel + v))
            return 1;
    return 0;
}

void WindowSoundGain(int id, double gain) {
    MixerSound& s = mixer.sounds[id];
    s.gain = gain;
    for (int v = 0; mixer.audioOpen && v < s.voices; v++)
        Mix_Volume(s.firstChannel + v, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
}

int WindowMusicPlay(const char*, const unsigned char* bytes, size_t size, int loop) {
    if (!AudioReady())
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

// Sound effects and music: the handle table, voices and the volume scale live here; the
// backend mixes (the window) or keeps time (the headless twin).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kit/backend.h"
#include "kit/base/handles.h"
#include "kit/files.h"
#include "kit/kit.h"

namespace {

// backendId is the backend's sound, and nextVoice is the voice the next PlaySound uses, always
// below voices.
struct Sound {
    int backendId;
    int voices;
    int nextVoice;
};

HandleTable<Sound, 4096> sounds;

struct Music {
    std::vector<unsigned char> bytes; // alive while the track plays
    int playing;
};
Music music;

// 0 or less is silence, 255 or more full level, and between them 10 log10(v / 255) dB,
// never below -100 dB; as an amplitude factor.
double VolumeGain(int volume) {
    if (volume <= 0)
        return 0.0;
    if (volume >= 255)
        return 1.0;
    // Dividing the decibels by 20 makes the gain the square root of volume / 255: 128 gives about
    // 0.71, and 1 gives about 0.063.
    const double decibels = std::max(-100.0, 10.0 * std::log10(volume / 255.0));
    return std::pow(10.0, decibels / 20.0);
}

} // namespace

int LoadSound(const char* path, int voices) {
    std::vector<unsigned char> bytes;
    if (!path || !backend || !ReadContentFile(path, &bytes, SoundFileCap))
        return -1;
    // Voices are clamped to 1 through 10, so a count of 0 or less still gives one voice.
    const int voiceCount = std::clamp(voices, 1, 10);
    const int id = backend->soundLoad(path, bytes.data(), bytes.size(), voiceCount);
    if (id < 0)
        return -1;
    Sound* sound;
    const int handle = sounds.Add(&sound);
    // When the handle table is full, the backend's sound is freed again so that it is not held
    // without a handle.
    if (handle < 0) {
        backend->soundFree(id);
        return -1;
    }
    *sound = Sound{id, voiceCount, 0};
    return handle;
}

int PlaySound(int handle, int playType, int /*fromStart*/) {
    Sound* sound = sounds.Find(handle);
    if (!sound)
        return -1;
    backend->soundPlay(sound->backendId, sound->nextVoice, playType == 3);
    // Voices are used in turn: with 3 voices, successive plays use 0, 1, 2 and then 0.
    sound->nextVoice = (sound->nextVoice + 1) % sound->voices;
    return 0;
}

int StopSound(int handle) {
    Sound* sound = sounds.Find(handle);
    if (!sound)
        return -1;
    backend->soundStop(sound->backendId);
    return 0;
}

int IsSoundPlaying(int handle) {
    Sound* sound = sounds.Find(handle);
    if (!sound)
        return -1;
    return backend->soundPlaying(sound->backendId) ? 1 : 0;
}

int SetSoundVolume(int volume, int handle) {
    Sound* sound = sounds.Find(handle);
    if (!sound)
        return -1;
    backend->soundGain(sound->backendId, VolumeGain(volume));
    return 0;
}

// Every backend sound is freed before the table is cleared, and the music stops too. Both
// ShutdownPlatform and DeleteAllSounds come here.
void ReleaseAllSounds() {
    sounds.ForEach([](int, Sound& sound) { backend->soundFree(sound.backendId); });
    sounds.Clear();
    StopMusicFile();
}

int DeleteAllSounds() {
    if (backend)
        ReleaseAllSounds();
    return 0;
}

int PlayMusicFile(const char* path, int playType) {
    if (!backend)
        return -1;
    // The previous track is stopped first, because its bytes live in music.bytes, which the new
    // read overwrites.
    StopMusicFile();
    if (!path || !ReadContentFile(path, &music.bytes, TuneFileCap))
        return -1;
    // A failed start drops the bytes and leaves playing at 0.
    if (backend->musicPlay(path, music.bytes.data(), music.bytes.size(), playType == 3) != 0) {
        music.bytes.clear();
        return -1;
    }
    music.playing = 1;
    return 0;
}

int SetMusicVolume(int volume) {
    if (backend)
        backend->musicGain(VolumeGain(volume));
    return 0;
}

int StopMusicFile() {
    if (!backend || !music.playing)
        return 0;
    backend->musicStop();
    music.playing = 0;
    music.bytes.clear();
    return 0;
}

// The playing flag alone does not decide the result: the backend is also asked, so a track it
// reports as finished gives 0.
int IsMusicPlaying() {
    return backend && music.playing && backend->musicPlaying() ? 1 : 0;
}

/*
 * Stands in for the window and audio device as a table of backend functions, all sharing the
 * single `twin` state. Open resets that state but keeps the config and the frame buffer. Each
 * frame, Prepare copies the damaged part of the composited picture into lastFrame, Present hands
 * lastFrame to onPresent and counts the frame, and Pump passes due input events to the input
 * journal. Sounds and music get their lengths from file headers and are timed against the virtual
 * clock, which only SleepMs advances. Each play, stop and message box becomes a record.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "kit/backend.h"
#include "kit/base/little_endian.h"
#include "kit/draw.h"
#include "kit/fonts.h"
#include "kit/frame_changes.h"
#include "kit/headless.h"
#include "kit/input_journal.h"
#include "kit/kit.h"
#include "kit/window_kit.h"

void ChooseBackend(const PlatformBackend* chosen);

namespace {

// The virtual clock starts well above 0, which the game uses to mean "no tick yet".
constexpr uint32_t ClockStart = 100000;

// One playing slot of a sound: its start on the virtual clock, whether it loops, and whether it
// was played and not stopped since.
struct Voice {
    uint32_t startMs;
    int loop;
    int active;
};

// A sound's handle is its index in twin.sounds; used marks a taken slot, so SoundLoad can refill
// slots that SoundFree emptied.
struct VirtualSound {
    std::string path;
    uint32_t lengthMs;
    std::vector<Voice> voices;
    int used;
    double gain;
};

// nextInput indexes config.input, which Open sorts by frame.
struct HeadlessState {
    HeadlessConfig config;
    uint32_t nowMs;
    int presented;
    size_t nextInput;
    std::vector<HeadlessRecord> records;
    std::vector<uint32_t> lastFrame;
    std::vector<VirtualSound> sounds;
    std::string musicPath;
    uint32_t musicStartMs;
    uint32_t musicLengthMs;
    int musicLoop;
    int musicOn;
    double musicGain;
    int cursorShown;
};
HeadlessState twin;

// Length of a WAV file's sound from its format and data chunks; 0 when unreadable.
uint32_t WavLengthMs(const unsigned char* bytes, size_t size) {
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return 0;
    uint32_t byteRate = 0;
    // Each chunk has an 8-byte header of id and little-endian size, and a chunk of odd size is
    // followed by one pad byte.
    for (size_t pos = 12; pos + 8 <= size;) {
        const uint32_t chunk = ReadLe32(bytes + pos + 4);
        if (std::memcmp(bytes + pos, "fmt ", 4) == 0 && pos + 20 <= size)
            byteRate = ReadLe32(bytes + pos + 16);
        if (std::memcmp(bytes + pos, "data", 4) == 0) {
            // The data size is clamped to the bytes present, so 176400 bytes at a byte rate of
            // 176400 give 1000 ms; a data chunk met before any fmt chunk gives 0.
            const uint64_t dataSize = std::min<uint64_t>(chunk, size - pos - 8);
            return byteRate ? static_cast<uint32_t>(dataSize * 1000 / byteRate) : 0;
        }
        pos += 8 + static_cast<size_t>(chunk) + (chunk & 1);
    }
    return 0;
}

// Length of an MP3 stream from its frame headers; 0 when no frame is found.
uint32_t Mp3LengthMs(const unsigned char* bytes, size_t size) {
    static const int bitrates[2][16] = {
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
    static const int rates[3] = {44100, 48000, 32000};
    size_t pos = 0;
    // An ID3v2 tag is skipped: its size is four bytes of 7 bits each, after a 10-byte header.
    if (size >= 10 && std::memcmp(bytes, "ID3", 3) == 0)
        pos = 10 + ((bytes[6] & 127) << 21 | (bytes[7] & 127) << 14 | (bytes[8] & 127) << 7 |
                    (bytes[9] & 127));
    double seconds = 0;
    // Bytes that do not start a valid layer III header are stepped over one at a time; a valid
    // frame adds its duration and is jumped over whole.
    while (pos + 4 <= size) {
        const unsigned char* h = bytes + pos;
        const int version = h[1] >> 3 & 3; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
        const int layer = h[1] >> 1 & 3;   // 1 layer III
        const int bitrateIndex = h[2] >> 4, rateIndex = h[2] >> 2 & 3;
        if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0 || version == 1 || layer != 1 ||
            bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
            pos++;
            continue;
        }
        const bool mpeg1 = version == 3;
        // The table's rates are MPEG-1's: MPEG-2 halves them and MPEG-2.5 quarters them.
        const int rate = rates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
        const int bitrate = bitrates[mpeg1 ? 0 : 1][bitrateIndex] * 1000;
        const int samples = mpeg1 ? 1152 : 576;
        // At MPEG-1, 128 kbit/s and 44100 Hz this is 144 * 128000 / 44100 = 417 bytes, or 418 with
        // the padding bit, and the frame lasts 1152 / 44100 s, about 26 ms.
        const size_t frameBytes =
            static_cast<size_t>(samples / 8 * bitrate / rate + (h[2] >> 1 & 1));
        seconds += static_cast<double>(samples) / rate;
        // At least 4 bytes, so the scan always moves forward.
        pos += std::max<size_t>(frameBytes, 4);
    }
    return static_cast<uint32_t>(seconds * 1000);
}

// The record is stamped with the count of frames presented so far, and goes either to onRecord or
// to the list, never to both.
void Record(HeadlessRecordType type, const std::string& path, int playType = 0, double gain = 0,
            const std::string& text = std::string(), const std::string& caption = std::string()) {
    const HeadlessRecord record{twin.presented, type, path, text, caption, playType, gain};
    if (twin.config.onRecord)
        twin.config.onRecord(record);
    else
        twin.records.push_back(record);
}

int Open(const char*) {
    HeadlessConfig config = std::move(twin.config);
    // The frame's memory is kept from a run before: a run of the twin is often short.
    std::vector<uint32_t> frame = std::move(twin.lastFrame);
    twin = HeadlessState{};
    twin.config = std::move(config);
    twin.lastFrame = std::move(frame);
    // The stable sort keeps events of the same frame in their listed order, and Pump depends on
    // the list being in frame order.
    std::stable_sort(
        twin.config.input.begin(), twin.config.input.end(),
        [](const HeadlessInput& a, const HeadlessInput& b) { return a.frame < b.frame; });
    twin.nowMs = ClockStart;
    twin.cursorShown = 1;
    twin.lastFrame.assign(static_cast<size_t>(ScreenWidth) * ScreenHeight, 0);
    return 0;
}

void Close() {}

// drawEvery of 0 or 1 composites every frame; with 3, frames 0, 3, 6 and so on are composited.
bool Composited(int frame) {
    return twin.config.drawEvery <= 1 || frame % twin.config.drawEvery == 0;
}

// Outside changed, the frame is as it was last prepared: only the changed part is copied.
void Prepare(const uint32_t* pixels, const FrameDamage& changed) {
    // On frames that are not composited, lastFrame is left alone, so Present repeats the last
    // composited picture. Each row takes its columns from its band's damage, clipped to the
    // screen.
    for (int y = 0; y < ScreenHeight && Composited(twin.presented); y++) {
        const int x0 = std::max<int>(0, changed.left[y / ChangeBandRows]);
        const int x1 = std::min<int>(ScreenWidth, changed.right[y / ChangeBandRows]);
        if (x0 < x1)
            std::copy(pixels + y * ScreenWidth + x0, pixels + y * ScreenWidth + x1,
                      twin.lastFrame.begin() + y * ScreenWidth + x0);
    }
}

void Present(const uint32_t*) {
    // The twin tells of a missing face on its first frame, as the window does once its first
    // frame is shown.
    if (twin.presented == 0)
        FindFontFace();
    // onPresent gets lastFrame, not the pixels passed in.
    if (twin.config.onPresent)
        twin.config.onPresent(twin.presented, twin.lastFrame.data());
    twin.presented++;
    // presented has already moved on, so this tells drawing whether the next frame is composited.
    SetCompositing(Composited(twin.presented));
}

// The input list's events of the frames begun so far go into the journal, which applies them.
void Pump() {
    // Once the limit is reached, every pump sets quit again.
    if (twin.config.frameLimit >= 0 && twin.presented >= twin.config.frameLimit)
        rawInput.quit = 1;
    const auto& input = twin.config.input;
    // An event for frame f is due once f frames have been presented.
    while (twin.nextInput < input.size() && input[twin.nextInput].frame <= twin.presented)
        JournalInputAt(input[twin.nextInput++]);
}

uint32_t NowMs() {
    return twin.nowMs;
}

void SleepMs(int ms) {
    if (ms > 0)
        twin.nowMs += static_cast<uint32_t>(ms);
}

// Only whole seconds of virtual time since ClockStart are added to the start date.
void LocalTime(DateTime* out) {
    *out = DateTimeAfter(twin.config.start, (twin.nowMs - ClockStart) / 1000);
}

uint64_t RandomSeed() {
    return twin.config.seed;
}

void ShowCursor(int flag) {
    twin.cursorShown = flag;
}
void InputMethod(int) {}

void MessageBox(int, const char* textUtf8, const char* captionUtf8) {
    Record(HeadlessRecordType::MessageBox, std::string(), 0, 0, textUtf8, captionUtf8);
}

int SoundLoad(const char* path, const unsigned char* bytes, size_t size, int voices) {
    const uint32_t length = WavLengthMs(bytes, size);
    // RIFF bytes whose length cannot be read still load with length 0, and then only looping
    // voices of that sound count as playing.
    if (length == 0 && (size < 4 || std::memcmp(bytes, "RIFF", 4) != 0))
        return -1;
    for (size_t i = 0; i < twin.sounds.size(); i++) {
        if (!twin.sounds[i].used) {
            twin.sounds[i] = VirtualSound{path, length, std::vector<Voice>(voices), 1, 1.0};
            return static_cast<int>(i);
        }
    }
    twin.sounds.push_back(VirtualSound{path, length, std::vector<Voice>(voices), 1, 1.0});
    return static_cast<int>(twin.sounds.size() - 1);
}

void SoundFree(int id) {
    // The emptied slot has used 0, so the next SoundLoad can take it.
    twin.sounds[id] = VirtualSound{};
}

void SoundPlay(int id, int voice, int loop) {
    VirtualSound& s = twin.sounds[id];
    s.voices[voice] = Voice{twin.nowMs, loop, 1};
    Record(HeadlessRecordType::Sound, s.path, loop ? 3 : 1, s.gain);
}

void SoundStop(int id) {
    VirtualSound& s = twin.sounds[id];
    for (Voice& v : s.voices)
        v.active = 0;
    Record(HeadlessRecordType::SoundStop, s.path);
}

int SoundPlaying(int id) {
    const VirtualSound& s = twin.sounds[id];
    for (const Voice& v : s.voices)
        if (v.active && (v.loop || twin.nowMs - v.startMs < s.lengthMs))
            return 1;
    return 0;
}

void SoundGain(int id, double gain) {
    twin.sounds[id].gain = gain;
}

int MusicPlay(const char* path, const unsigned char* bytes, size_t size, int loop) {
    const uint32_t length = Mp3LengthMs(bytes, size);
    // A stream with no frames fails without touching the music already playing. Starting new music
    // makes no MusicStop record for the old.
    if (length == 0)
        return -1;
    twin.musicPath = path;
    twin.musicStartMs = twin.nowMs;
    twin.musicLengthMs = length;
    twin.musicLoop = loop;
    twin.musicOn = 1;
    twin.musicGain = 1.0;
    Record(HeadlessRecordType::Music, path, loop ? 3 : 1, twin.musicGain);
    return 0;
}

void MusicStop() {
    // Only a stop of playing music is recorded, so repeated stops leave one record.
    if (twin.musicOn)
        Record(HeadlessRecordType::MusicStop, twin.musicPath);
    twin.musicOn = 0;
}

int MusicPlaying() {
    return twin.musicOn && (twin.musicLoop || twin.nowMs - twin.musicStartMs < twin.musicLengthMs);
}

void MusicGain(double gain) {
    twin.musicGain = gain;
}

} // namespace

// Positional initialisation: the order must follow PlatformBackend's members.
const PlatformBackend headlessBackend = {
    Open,      Close,     Prepare,      Present,    Pump,         NowMs,
    SleepMs,   LocalTime, RandomSeed,   ShowCursor, InputMethod,  MessageBox,
    SoundLoad, SoundFree, SoundPlay,    SoundStop,  SoundPlaying, SoundGain,
    MusicPlay, MusicStop, MusicPlaying, MusicGain};

void UseHeadlessKit(const HeadlessConfig& config) {
    // The config is stored first, because Open takes it from twin.config when the platform starts.
    twin.config = config;
    ChooseBackend(&headlessBackend);
}

void RestartHeadlessRun(const HeadlessConfig& config) {
    // The sounds are moved out because Open resets twin. Their voices are cleared so that nothing
    // plays, while paths, lengths and gains stay.
    std::vector<VirtualSound> sounds = std::move(twin.sounds);
    for (VirtualSound& sound : sounds)
        for (Voice& voice : sound.voices)
            voice = Voice{};
    twin.config = config;
    Open(nullptr);
    twin.sounds = std::move(sounds);
    // Input state starts over with the window focused, as Open leaves no trace of the last run's
    // keys.
    rawInput = RawInput{};
    rawInput.focused = 1;
    ResetInputJournal();
    ResetDrawing();
    SeedRandom(twin.config.seed);
}

void UseWindowKit() {
    UseWindowKit(WindowKitOptions());
}

int HeadlessFrameCount() {
    return twin.presented;
}

const std::vector<HeadlessRecord>& HeadlessRecords() {
    return twin.records;
}

const uint32_t* HeadlessFramePixels() {
    return twin.lastFrame.data();
}

uint32_t HeadlessNowMs() {
    return twin.nowMs;
}

int HeadlessCursorShown() {
    return twin.cursorShown;
}

double HeadlessMusicGain() {
    // Stopped music reports 0, even though musicGain keeps its last value.
    return twin.musicOn ? twin.musicGain : 0.0;
}

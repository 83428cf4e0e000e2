// The real window: SDL2 for the window, events and presentation, SDL_mixer for sound.
// The finished frame is uploaded to one streaming texture and presented.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>
#include <vector>

#include "frame/platform/backend.h"
#include "frame/platform/window_kit.h"

// UseWindowKit passes this the window table.
void ChooseBackend(const PlatformBackend* chosen);

namespace {

// A loaded chunk and its own mixer channels, firstChannel through firstChannel + voices - 1. used
// is 1 after load and 0 after free. The channel range is never handed to another sound.
struct MixerSound {
    Mix_Chunk* chunk;
    int firstChannel;
    int voices;
    int used;
};

// The window's single state. Open and Close reset it to zeros. presented counts frames shown since
// Open, and openedMs is the tick count at Open, used by the fixed-start clock.
struct WindowState {
    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    int audioOpen;
    std::vector<MixerSound> sounds;
    int channelsInUse;
    Mix_Music* music;
    int inputMethodOn;
    SDL_Rect inputMethodSpot;
    int presented;
    uint32_t openedMs;
    // What the recorder last reported of the pointer.
    int recordedX, recordedY, recordedButtons;
};
WindowState win;
// Set by UseWindowKit before the backend is chosen.
WindowKitOptions options;

// Each event is stamped with the frame it belongs to. For example, after 5 presents, with the
// sixth frame cleared but not yet shown, frameOpen is 1 and the stamp is 6.
void Note(HeadlessInputType type, int x, int y, int value, const char* text = "") {
    if (options.recorder)
        options.recorder(HeadlessInput{win.presented + frameOpen, type, x, y, value, text});
}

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

// A linear search of the table. Keys not listed return -1 and are neither stored nor recorded.
int ScanCodeOf(SDL_Scancode sdl) {
    for (const ScanCode& s : scanCodes)
        if (s.sdl == sdl)
            return s.code;
    return -1;
}

// Only these keys edit the text; all others are ignored. It is called on key down, auto-repeats
// included, while text input is active.
void EditKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        TextInputKey(EditEnter);
        break;
    case SDLK_ESCAPE:
        TextInputKey(EditEscape);
        break;
    case SDLK_BACKSPACE:
        TextInputKey(EditBackspace);
        break;
    case SDLK_DELETE:
        TextInputKey(EditDelete);
        break;
    case SDLK_LEFT:
        TextInputKey(EditLeft);
        break;
    case SDLK_RIGHT:
        TextInputKey(EditRight);
        break;
    case SDLK_HOME:
        TextInputKey(EditHome);
        break;
    case SDLK_END:
        TextInputKey(EditEnd);
        break;
    default:
        break;
    }
}

void Compose(const char* utf8, int start, int length) {
    // The recording gets the start in x and a length clamped to 0 or more in y. The game gets the
    // length as it arrived.
    Note(HeadlessInputType::Compose, start, std::max(length, 0), 0, utf8);
    TextInputCompose(utf8, start, length);
}

// The system's candidate window opens below the text being composed.
void FollowInputMethodSpot() {
    SDL_Rect at = {0, 0, 0, 0};
    // SDL is called only when the spot has moved. When there is no spot, the last one stays.
    if (!TextInputSpot(&at.x, &at.y, &at.h) ||
        (at.x == win.inputMethodSpot.x && at.y == win.inputMethodSpot.y &&
         at.h == win.inputMethodSpot.h))
        return;
    at.w = 1;
    win.inputMethodSpot = at;
    SDL_SetTextInputRect(&at);
}

int Open(const char* captionUtf8) {
    // Hints take effect only if set before SDL_Init.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // The whole string being composed in one event, with its cursor and converted clause;
    // otherwise SDL cuts a long composition into pieces and loses both.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    // The click that brings the window to the front reaches the game too, as the player
    // expects; otherwise a click in the first moments after focus is dropped.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Video and timer are required; without them Open returns -1.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0)
        return -1;
    win = WindowState{};
    win.openedMs = static_cast<uint32_t>(SDL_GetTicks64());
    win.window = SDL_CreateWindow(captionUtf8, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  ScreenWidth, ScreenHeight, 0);
    // Each object is made only if the one before it exists. Any failure leaves the texture null,
    // and the code quits SDL and returns -1.
    if (win.window)
        win.renderer = SDL_CreateRenderer(win.window, -1, 0);
    if (win.renderer)
        win.texture = SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_RGB888,
                                        SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight);
    if (!win.texture) {
        SDL_Quit();
        return -1;
    }
    // Text input stays off until InputMethod(1), in step with win.inputMethodOn being 0.
    SDL_StopTextInput();
    // Without an audio device the game still runs, silent.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
        // Music can be MP3 as well.
        Mix_Init(MIX_INIT_MP3);
        win.audioOpen = 1;
    }
    return 0;
}

void Close() {
    // The mixer is shut only if Open managed to start it.
    if (win.audioOpen) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    SDL_DestroyTexture(win.texture);
    SDL_DestroyRenderer(win.renderer);
    SDL_DestroyWindow(win.window);
    SDL_Quit();
    win = WindowState{};
}

void Present(const uint32_t* pixels) {
    // The RGB888 texture layout matches the compositor's 0x00RRGGBB pixels, 4 bytes each. The copy
    // is stretched to the whole render target.
    SDL_UpdateTexture(win.texture, nullptr, pixels, ScreenWidth * 4);
    SDL_RenderClear(win.renderer);
    SDL_RenderCopy(win.renderer, win.texture, nullptr, nullptr);
    SDL_RenderPresent(win.renderer);
    // The hook sees the index before the increment, so the first frame is 0.
    if (options.onPresent)
        options.onPresent(win.presented, pixels);
    win.presented++;
}

void Pump() {
    FollowInputMethodSpot();
    SDL_Event e;
    // Drains every queued event on each call, then samples the pointer once.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            rawInput.quit = 1;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                Note(HeadlessInputType::Close, 0, 0, 0);
                if (kitSettings.closeButtonQuits)
                    rawInput.quit = 1;
                else
                    rawInput.closeRequest = 1;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                rawInput.focused = 1;
                Note(HeadlessInputType::Focus, 0, 0, 1);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                rawInput.focused = 0;
                Note(HeadlessInputType::Focus, 0, 0, 0);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int code = ScanCodeOf(e.key.keysym.scancode);
            // Auto-repeats change neither the key state nor the recording. keys is indexed by the
            // game's scan code.
            if (code >= 0 && !e.key.repeat) {
                rawInput.keys[code] = e.type == SDL_KEYDOWN;
                Note(e.type == SDL_KEYDOWN ? HeadlessInputType::KeyDown : HeadlessInputType::KeyUp,
                     0, 0, code);
            }
            // Editing keys go through even when unmapped or repeated, so a held backspace keeps
            // deleting.
            if (e.type == SDL_KEYDOWN && TextInputActive())
                EditKey(e.key.keysym.sym);
            break;
        }
        // Bit 1 is the left button and bit 2 the right. A press is latched here and never cleared
        // by a release, so a click shorter than a frame is not lost.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                rawInput.pressLatch |= 1;
            else if (e.button.button == SDL_BUTTON_RIGHT)
                rawInput.pressLatch |= 2;
            break;
        case SDL_TEXTINPUT:
            Note(HeadlessInputType::Text, 0, 0, 0, e.text.text);
            TextInputType(e.text.text);
            break;
        case SDL_TEXTEDITING:
            Compose(e.edit.text, e.edit.start, e.edit.length);
            break;
        case SDL_TEXTEDITING_EXT:
            Compose(e.editExt.text, e.editExt.start, e.editExt.length);
            // The extended event's text is allocated by SDL and must be freed once it has been
            // passed on.
            SDL_free(e.editExt.text);
            break;
        default:
            break;
        }
    }
    // Over the window the pointer comes from its events; outside it, it is reported
    // relative to the drawing area all the same.
    Uint32 held;
    if (SDL_GetMouseFocus() == win.window) {
        held = SDL_GetMouseState(&rawInput.mouseX, &rawInput.mouseY);
    } else {
        // Global position minus the window position, so values can be negative or beyond the
        // screen size.
        int gx, gy, wx, wy;
        held = SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(win.window, &wx, &wy);
        rawInput.mouseX = gx - wx;
        rawInput.mouseY = gy - wy;
    }
    // Bit 1 is left, 2 right and 4 middle.
    rawInput.buttons = (held & SDL_BUTTON_LMASK ? 1 : 0) | (held & SDL_BUTTON_RMASK ? 2 : 0) |
                       (held & SDL_BUTTON_MMASK ? 4 : 0);
    // A move is recorded only when the position differs from the last one recorded.
    if (rawInput.mouseX != win.recordedX || rawInput.mouseY != win.recordedY)
        Note(HeadlessInputType::Move, rawInput.mouseX, rawInput.mouseY, 0);
    // The recording follows what the game will read: a latched press is held until read.
    const int seen = rawInput.buttons | rawInput.pressLatch;
    // Only left and right are recorded; the middle button is never noted.
    for (int button : {1, 2}) {
        if ((seen & button) != (win.recordedButtons & button))
            Note(seen & button ? HeadlessInputType::Press : HeadlessInputType::Release, 0, 0,
                 button);
    }
    win.recordedX = rawInput.mouseX;
    win.recordedY = rawInput.mouseY;
    win.recordedButtons = seen;
    // A negative frameLimit means no limit. Otherwise quit is raised once that many frames have
    // been shown.
    if (options.frameLimit >= 0 && win.presented >= options.frameLimit)
        rawInput.quit = 1;
}

uint32_t NowMs() {
    // Milliseconds since SDL started, truncated to 32 bits, so the value wraps around after about
    // 49.7 days.
    return static_cast<uint32_t>(SDL_GetTicks64());
}

void SleepMs(int ms) {
    SDL_Delay(static_cast<Uint32>(ms));
}

void LocalTime(DateTime* out) {
    // The fixed clock starts at options.start and advances by whole seconds since Open. For
    // example, 2.5 s later it reads start + 2 s.
    if (options.fixedStart) {
        *out = DateTimeAfter(options.start, (NowMs() - win.openedMs) / 1000);
        return;
    }
    const time_t now = time(nullptr);
    std::tm t;
    localtime_r(&now, &t);
    *out = DateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

uint64_t RandomSeed() {
    // A fixed seed repeats a run exactly. Otherwise two random_device draws are mixed with the
    // performance counter.
    if (options.fixedSeed)
        return options.seed;
    std::random_device device;
    return static_cast<uint64_t>(device()) << 32 ^ device() ^ SDL_GetPerformanceCounter();
}

void ShowCursor(int flag) {
    SDL_ShowCursor(flag ? SDL_ENABLE : SDL_DISABLE);
}

void InputMethod(int on) {
    // Repeated calls with the same value make no SDL call.
    if (on == win.inputMethodOn)
        return;
    win.inputMethodOn = on;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void MessageBox(int ownedByGame, const char* textUtf8, const char* captionUtf8) {
    // Parented to the game window when ownedByGame is set, otherwise shown unowned.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, captionUtf8, textUtf8,
                             ownedByGame ? win.window : nullptr);
}

// The name is ignored; the chunk is decoded from the given bytes, and the memory stream is closed
// by the load. Returns -1 when audio is off or decoding fails, otherwise the sound's index.
int SoundLoad(const char*, const unsigned char* bytes, size_t size, int voices) {
    if (!win.audioOpen)
        return -1;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes, static_cast<int>(size)), 1);
    if (!chunk)
        return -1;
    // Each sound owns a group of mixer channels, one per voice.
    const int first = win.channelsInUse;
    // The channel count only grows. Each load adds voices channels, and the group is tagged with
    // its first channel so it can be halted as one.
    win.channelsInUse += voices;
    Mix_AllocateChannels(win.channelsInUse);
    Mix_GroupChannels(first, first + voices - 1, first);
    win.sounds.push_back(MixerSound{chunk, first, voices, 1});
    return static_cast<int>(win.sounds.size() - 1);
}

void SoundFree(int id) {
    // id is used as an index without a range check. The slot and its channel range stay in place,
    // so other sounds keep their ids.
    MixerSound& s = win.sounds[id];
    Mix_HaltGroup(s.firstChannel);
    Mix_FreeChunk(s.chunk);
    s = MixerSound{nullptr, s.firstChannel, s.voices, 0};
}

void SoundPlay(int id, int voice, int loop) {
    const MixerSound& s = win.sounds[id];
    // voice picks one channel of the sound's group; a loop of -1 repeats for ever.
    Mix_PlayChannel(s.firstChannel + voice, s.chunk, loop ? -1 : 0);
}

void SoundStop(int id) {
    Mix_HaltGroup(win.sounds[id].firstChannel);
}

int SoundPlaying(int id) {
    const MixerSound& s = win.sounds[id];
    for (int v = 0; v < s.voices; v++)
        if (Mix_Playing(s.firstChannel + v))
            return 1;
    return 0;
}

// The gain is scaled to the mixer's range and rounded. For example, 0.5 gives 64 of 128, the same
// on every voice.
void SoundGain(int id, double gain) {
    const MixerSound& s = win.sounds[id];
    for (int v = 0; v < s.voices; v++)
        Mix_Volume(s.firstChannel + v, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
}

int MusicPlay(const char*, const unsigned char* bytes, size_t size, int loop) {
    if (!win.audioOpen)
        return -1;
    // A failed load leaves music null and returns -1.
    win.music = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes, static_cast<int>(size)), 1);
    if (!win.music)
        return -1;
    // Every new track starts at full volume. -1 loops for ever, and 1 plays once.
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    if (Mix_PlayMusic(win.music, loop ? -1 : 1) != 0) {
        Mix_FreeMusic(win.music);
        win.music = nullptr;
        return -1;
    }
    return 0;
}

void MusicStop() {
    // Does nothing when no track is loaded.
    if (!win.music)
        return;
    Mix_HaltMusic();
    Mix_FreeMusic(win.music);
    win.music = nullptr;
}

int MusicPlaying() {
    return win.music && Mix_PlayingMusic();
}

void MusicGain(double gain) {
    // Ignored while audio is off.
    if (win.audioOpen)
        Mix_VolumeMusic(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
}

} // namespace

// Filled in by position, so the order must follow PlatformBackend's members.
const PlatformBackend windowBackend = {
    Open,       Close,        Present,     Pump,       NowMs,     SleepMs,      LocalTime,
    RandomSeed, ShowCursor,   InputMethod, MessageBox, SoundLoad, SoundFree,    SoundPlay,
    SoundStop,  SoundPlaying, SoundGain,   MusicPlay,  MusicStop, MusicPlaying, MusicGain};

void UseWindowKit(const WindowKitOptions& chosen) {
    // The options are stored before the backend is chosen, so they are in place before Open runs.
    options = chosen;
    ChooseBackend(&windowBackend);
}

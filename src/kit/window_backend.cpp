// The real window: SDL2 for the window and its presentation; its events and its sound live
// in window_events.cpp and window_sound.cpp.
// The game composes each frame in software; the window shows it at a whole step of its
// 640x480 size (or, on request, filled smoothly) in a resizable window with black bars.
// Where it is cheap, the frame goes straight onto the window's own surface, changed parts
// only; a renderer is used only where the system has no such surface, or for smooth
// filling on an accelerated one: a software GL renderer costs more per frame than the
// frame itself.
#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <random>
#include <vector>

#include "kit/backend.h"
#include "kit/files.h"
#include "kit/fonts.h"
#include "kit/frame_changes.h"
#include "kit/images.h"
#include "kit/input_journal.h"
#include "kit/kit.h"
#include "kit/message_box_picture.h"
#include "kit/message_lines.h"
#include "kit/window_kit.h"
#include "kit/window_layout.h"
#include "kit/window_prefs.h"
#include "kit/window_state.h"

void ChooseBackend(const PlatformBackend* chosen);

WindowState win;
WindowKitOptions options;

namespace {

// The frame as last put on the window surface, to find what changed; and, for a surface
// of another pixel format, the scaled picture before conversion.
uint32_t shownFrame[ScreenWidth * ScreenHeight];
std::vector<uint32_t> staging;

int64_t MonotonicNs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

// The drawable area in pixels and where the picture sits in it; a new surface starts black.
void LayOutPicture() {
    int width = 0;
    int height = 0;
    if (win.renderer) {
        SDL_GetRendererOutputSize(win.renderer, &width, &height);
    } else {
        win.surface = SDL_GetWindowSurface(win.window);
        if (!win.surface)
            return;
        width = win.surface->w;
        height = win.surface->h;
        SDL_FillRect(win.surface, nullptr, SDL_MapRGB(win.surface->format, 0, 0, 0));
        const Uint32 format = win.surface->format->format;
        if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888)
            staging.clear();
        else
            staging.assign(static_cast<size_t>(width) * height, 0);
    }
    win.layout = FitPicture(width, height, win.prefs.smooth && win.renderer);
    win.redrawAll = 1;
}

namespace {

// A software GL driver (as on a machine without a graphics card) is slower at showing a
// frame than the window surface: such a renderer is not worth having.
bool RendererIsAccelerated(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED))
        return false;
    if (std::strncmp(info.name, "opengl", 6) != 0)
        return true;
    using GetString = const unsigned char* (*)(unsigned);
    const auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned GlRenderer = 0x1F01;
    const char* name = glGetString ? reinterpret_cast<const char*>(glGetString(GlRenderer)) : "";
    for (const char* software : {"llvmpipe", "softpipe", "Software", "SWR", "lavapipe"})
        if (name && std::strstr(name, software))
            return false;
    return true;
}

bool OpenRenderer(bool acceleratedOnly) {
    // Smooth filling asks for linear filtering; whole steps stay sharp.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, win.prefs.smooth ? "linear" : "nearest");
    win.renderer =
        SDL_CreateRenderer(win.window, -1, acceleratedOnly ? SDL_RENDERER_ACCELERATED : 0);
    if (win.renderer && acceleratedOnly && !RendererIsAccelerated(win.renderer)) {
        SDL_DestroyRenderer(win.renderer);
        win.renderer = nullptr;
    }
    if (win.renderer)
        win.texture = SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_RGB888,
                                        SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight);
    if (win.renderer && !win.texture) {
        SDL_DestroyRenderer(win.renderer);
        win.renderer = nullptr;
    }
    return win.renderer != nullptr;
}

// Smooth filling takes an accelerated renderer; otherwise the window surface, in whole
// steps; a system without window surfaces gets whatever renderer it has.
bool ChoosePresentation() {
    if (win.prefs.smooth && OpenRenderer(true))
        return true;
    // Without this SDL may put a renderer of its own behind the surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(win.window))
        return true;
    return OpenRenderer(false);
}

// The window at its remembered size, maximised or full screen as it was left; the first
// time, at the step that gives the picture its intended physical size on this display.
SDL_Window* CreateGameWindow(const char* captionUtf8) {
    win.prefs = win.readPrefs = ReadWindowPrefs();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (win.prefs.maximized)
        flags |= SDL_WINDOW_MAXIMIZED;
    if (win.prefs.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int step = win.prefs.scale > 0 ? win.prefs.scale : 1;
    SDL_Window* window =
        SDL_CreateWindow(captionUtf8, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         ScreenWidth * step, ScreenHeight * step, flags);
    if (!window)
        return nullptr;
    SDL_SetWindowMinimumSize(window, ScreenWidth, ScreenHeight);
    win.fullscreen = win.prefs.fullscreen;
    win.maximized = win.maximizedBeforeFullscreen = win.prefs.maximized;
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetWindowSizeInPixels(window, &pixelWidth, &pixelHeight);
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect bounds;
    float dpi = 0;
    // Where the system already doubles pixels for a dense display, 1x is the right size.
    if (win.prefs.scale == 0 && pixelWidth == ScreenWidth && display >= 0 &&
        SDL_GetDisplayUsableBounds(display, &bounds) == 0 &&
        SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) == 0) {
        const int first = StepForDisplay(dpi, bounds.w, bounds.h);
        if (first > 1) {
            SDL_SetWindowSize(window, ScreenWidth * first, ScreenHeight * first);
            SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
    return window;
}

} // namespace

// Alt+Enter: borderless over the whole display, and back to the window as it was, maximised
// again if it was (the system restores it to its plain size).
void ToggleFullScreen() {
    const int on = !win.fullscreen;
    if (on)
        win.maximizedBeforeFullscreen = win.maximized;
    if (SDL_SetWindowFullscreen(win.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return;
    win.fullscreen = win.prefs.fullscreen = on;
    if (!on && win.maximizedBeforeFullscreen)
        SDL_MaximizeWindow(win.window);
}

namespace {

// What the window remembers for next time, written only when it changed.
void RememberWindow() {
    // The size remembered is the whole step of a plain window, in the window's own units (on
    // a dense display they may be two pixels each); a maximised or full-screen window keeps
    // the plain size it had.
    const Uint32 flags = SDL_GetWindowFlags(win.window);
    if (!win.fullscreen && !win.maximized &&
        !(flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN_DESKTOP))) {
        int width, height;
        SDL_GetWindowSize(win.window, &width, &height);
        win.prefs.scale = std::max(1, std::min(width / ScreenWidth, height / ScreenHeight));
    }
    win.prefs.fullscreen = win.fullscreen;
    // In full screen the system may call the window restored; what counts is how it was.
    win.prefs.maximized = win.fullscreen ? win.maximizedBeforeFullscreen : win.maximized;
    if (win.prefs.scale == 0)
        win.prefs.scale = 1;
    if (std::memcmp(&win.prefs, &win.readPrefs, sizeof win.prefs) != 0)
        WriteWindowPrefs(win.prefs);
}

} // namespace

// The window's size in points and in pixels (they differ on dense displays).
void WindowSizes(int* windowWidth, int* windowHeight, int* pixelWidth, int* pixelHeight) {
    SDL_GetWindowSize(win.window, windowWidth, windowHeight);
    if (win.renderer) {
        SDL_GetRendererOutputSize(win.renderer, pixelWidth, pixelHeight);
    } else {
        *pixelWidth = win.surface ? win.surface->w : *windowWidth;
        *pixelHeight = win.surface ? win.surface->h : *windowHeight;
    }
}

// A rectangle of game pixels in window coordinates, where the picture shows it.
SDL_Rect GameRectToWindow(const SDL_Rect& r) {
    int windowWidth, windowHeight, pixelWidth, pixelHeight;
    WindowSizes(&windowWidth, &windowHeight, &pixelWidth, &pixelHeight);
    int left, top, right, bottom;
    GameToWindow(win.layout, r.x, r.y, windowWidth, windowHeight, pixelWidth, pixelHeight, &left,
                 &top);
    GameToWindow(win.layout, r.x + r.w, r.y + r.h, windowWidth, windowHeight, pixelWidth,
                 pixelHeight, &right, &bottom);
    return SDL_Rect{left, top, std::max(right - left, 1), std::max(bottom - top, 1)};
}
// Size, state and exposure of the window; the picture follows its size.
void WindowChanged(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        LayOutPicture();
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        win.maximized = 1;
        break;
    case SDL_WINDOWEVENT_RESTORED:
        win.maximized = 0;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        win.exposed = 1;
        break;
    default:
        break;
    }
}

namespace {

int Open(const char* captionUtf8) {
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // The whole string being composed in one event, with its cursor and converted clause;
    // otherwise SDL cuts a long composition into pieces and loses both.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    // The click that brings the window to the front reaches the game too, as the player
    // expects; otherwise a click in the first moments after focus is dropped.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    NoteStartupStep("window backend opening");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "funyamo: there is no display to open the window on (%s)\n",
                     SDL_GetError());
        return -1;
    }
    // With no display SDL falls back on drivers that show nothing, and the game would run
    // unseen until killed; they are used only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        std::fprintf(stderr, "funyamo: there is no display to open the window on\n");
        SDL_Quit();
        return -1;
    }
    win = WindowState{};
    win.clockStartNs = MonotonicNs();
    SetInputRecorder(options.recorder);
    NoteStartupStep("video started");
    win.window = CreateGameWindow(captionUtf8);
    NoteStartupStep("window created");
    if (!win.window || !ChoosePresentation()) {
        std::fprintf(stderr, "funyamo: the window cannot be opened (%s)\n", SDL_GetError());
        if (win.window)
            SDL_DestroyWindow(win.window);
        SDL_Quit();
        return -1;
    }
    LayOutPicture();
    SDL_StopTextInput();
    NoteStartupStep("window surface ready");
    OpenWindowSound();
    NoteStartupStep("sound set up");
    return 0;
}

void Close() {
    // Only a game that holds its game folder writes in it.
    if (GameFolderHeld())
        RememberWindow();
    CloseWindowSound();
    if (win.texture)
        SDL_DestroyTexture(win.texture);
    if (win.renderer)
        SDL_DestroyRenderer(win.renderer);
    SDL_DestroyWindow(win.window);
    SDL_Quit();
    win = WindowState{};
}
void PresentWithRenderer(const uint32_t* pixels) {
    SDL_UpdateTexture(win.texture, nullptr, pixels, ScreenWidth * 4);
    SDL_SetRenderDrawColor(win.renderer, 0, 0, 0, 255);
    SDL_RenderClear(win.renderer);
    const SDL_Rect place{win.layout.x, win.layout.y, win.layout.width, win.layout.height};
    SDL_RenderCopy(win.renderer, win.texture, nullptr, &place);
    SDL_RenderPresent(win.renderer);
}

// Rectangles of the window surface written since the frame was last shown.
struct PendingRects {
    SDL_Rect rects[2 * ChangeBands];
    int count;
    int overflowed; // more than fit: the whole surface is shown
};
PendingRects pending;

// Regions of the frame, scaled onto the window surface and noted to be shown.
void ScaleOntoSurface(const uint32_t* pixels, const FrameRegion* regions, int count) {
    SDL_Surface* s = win.surface;
    const bool direct = staging.empty();
    if (SDL_MUSTLOCK(s))
        SDL_LockSurface(s);
    const ScaleTarget target{direct ? static_cast<uint32_t*>(s->pixels) : staging.data(),
                             direct ? s->pitch / 4 : s->w,
                             s->w,
                             s->h,
                             win.layout.x,
                             win.layout.y};
    for (int i = 0; i < count; i++) {
        const FrameRegion r = ScaleRegion(pixels, regions[i], win.layout.scale, target);
        if (r.left >= r.right)
            continue;
        const SDL_Rect rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
        if (!direct)
            SDL_ConvertPixels(rect.w, rect.h, SDL_PIXELFORMAT_RGB888,
                              staging.data() + r.top * s->w + r.left, s->w * 4, s->format->format,
                              static_cast<unsigned char*>(s->pixels) + r.top * s->pitch +
                                  r.left * s->format->BytesPerPixel,
                              s->pitch);
        if (pending.count < static_cast<int>(std::size(pending.rects)))
            pending.rects[pending.count++] = rect;
        else
            pending.overflowed = 1;
    }
    if (SDL_MUSTLOCK(s))
        SDL_UnlockSurface(s);
}

// The parts of the frame that changed (of those that may have), scaled onto the window
// surface; an idle room changes a few small rectangles a frame. A surface that must be drawn
// again whole is drawn when the frame is shown.
void PrepareOnSurface(const uint32_t* pixels, const FrameDamage& changed) {
    SDL_Surface* s = win.surface;
    if (!s || win.redrawAll)
        return;
    FrameRegion regions[ChangeBands];
    const int count = TakeFrameChanges(pixels, shownFrame, changed, regions);
    if (count > 0)
        ScaleOntoSurface(pixels, regions, count);
}

// Sends what was prepared to the display; a new surface gets the whole frame first.
void PresentOnSurface(const uint32_t* pixels) {
    SDL_Surface* s = win.surface;
    if (!s)
        return;
    if (win.redrawAll) {
        std::memcpy(shownFrame, pixels, sizeof shownFrame);
        const FrameRegion whole{0, 0, ScreenWidth, ScreenHeight};
        ScaleOntoSurface(pixels, &whole, 1);
    }
    if (win.redrawAll || win.exposed || pending.overflowed)
        SDL_UpdateWindowSurface(win.window);
    else if (pending.count > 0)
        SDL_UpdateWindowSurfaceRects(win.window, pending.rects, pending.count);
    pending = PendingRects{};
    win.redrawAll = 0;
    win.exposed = 0;
}

void Prepare(const uint32_t* pixels, const FrameDamage& changed) {
    if (!win.renderer)
        PrepareOnSurface(pixels, changed);
}

void Present(const uint32_t* pixels) {
    if (win.renderer)
        PresentWithRenderer(pixels);
    else
        PresentOnSurface(pixels);
    if (win.presented == 0)
        ReportStartupSteps();
    if (options.onPresent)
        options.onPresent(win.presented, pixels);
    win.presented++;
}
// What start-up left for later, and pictures loaded but not yet drawn, are done in the
// frames' waits once the first frame is shown: a step at a time (the audio device opened, a
// sound or a picture decoded, a font's face opened), each begun only while enough of the wait
// remains for it to end before the wait does, so that no frame is shown later for it.
constexpr int64_t LeftoverStepRoomNs = 6000000;

void DoLeftoverWork(int64_t untilNs) {
    if (win.presented == 0)
        return;
    while (untilNs - MonotonicNs() >= LeftoverStepRoomNs)
        if (!CatchUpWindowSound() && !DecodeWaitingPicture() && !OpenWaitingFace())
            return;
}

uint32_t NowMs() {
    return static_cast<uint32_t>((MonotonicNs() - win.clockStartNs) / 1000000);
}

// Wakes at the very start of the millisecond ms ticks on, not some time into it: a frame
// that waits out its 16 ms then ends on time instead of up to a millisecond late.
void SleepMs(int ms) {
    const int64_t until =
        win.clockStartNs + (static_cast<int64_t>(NowMs()) + (ms > 0 ? ms : 0)) * 1000000;
    DoLeftoverWork(until);
    timespec t{static_cast<time_t>(until / 1000000000), static_cast<long>(until % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

void LocalTime(DateTime* out) {
    if (options.fixedStart) {
        *out = DateTimeAfter(options.start, NowMs() / 1000);
        return;
    }
    const time_t now = time(nullptr);
    std::tm t;
    localtime_r(&now, &t);
    *out = DateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

uint64_t RandomSeed() {
    if (options.fixedSeed)
        return options.seed;
    std::random_device device;
    return static_cast<uint64_t>(device()) << 32 ^ device() ^ SDL_GetPerformanceCounter();
}
// Shows a whole picture at once, outside the count of the game's frames.
void ShowPicture(const uint32_t* pixels) {
    win.redrawAll = 1;
    if (win.renderer)
        PresentWithRenderer(pixels);
    else
        PresentOnSurface(pixels);
}

// Whether the pointer (window coordinates) lies on the box's button.
bool OnButton(const MessageBoxButton& button, int x, int y) {
    int windowWidth, windowHeight, pixelWidth, pixelHeight;
    WindowSizes(&windowWidth, &windowHeight, &pixelWidth, &pixelHeight);
    int gameX, gameY;
    PointerToGame(win.layout, x, y, windowWidth, windowHeight, pixelWidth, pixelHeight, &gameX,
                  &gameY);
    return gameX >= button.left && gameX < button.right && gameY >= button.top &&
           gameY < button.bottom;
}

// The game's own box over the last frame shown, until OK is clicked or Enter, Escape or
// Space pressed, or the window's close box clicked. Its input never reaches the game.
void MessageBoxInWindow(const MessageBoxButton& button, const std::vector<uint32_t>& picture) {
    ShowPicture(picture.data());
    bool pressedOnButton = false;
    while (true) {
        SDL_Event e;
        if (quitSignalled) {
            rawInput.quit = 1;
            return;
        }
        if (!SDL_WaitEventTimeout(&e, 100))
            continue;
        if (e.type == SDL_QUIT) {
            rawInput.quit = 1;
            return;
        }
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                return;
            WindowChanged(e.window);
            if (win.exposed || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                ShowPicture(picture.data());
        } else if (e.type == SDL_KEYDOWN) {
            const SDL_Scancode key = e.key.keysym.scancode;
            if (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER ||
                key == SDL_SCANCODE_ESCAPE || key == SDL_SCANCODE_SPACE)
                return;
        } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
            pressedOnButton = OnButton(button, e.button.x, e.button.y);
        } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
            if (pressedOnButton && OnButton(button, e.button.x, e.button.y))
                return;
            pressedOnButton = false;
        }
    }
}

void MessageBox(int ownedByGame, const char* textUtf8, const char* captionUtf8) {
    if (options.onMessageBox)
        options.onMessageBox(textUtf8, captionUtf8);
    // Over the window, the game writes the box itself; without a window (or a Japanese
    // face), the system's box is the only one.
    std::vector<uint32_t> picture(ScreenWidth * ScreenHeight);
    MessageBoxButton button;
    if (win.window &&
        DrawMessageBoxPicture(shownFrame, textUtf8, captionUtf8, picture.data(), &button)) {
        const std::vector<uint32_t> before(shownFrame, shownFrame + ScreenWidth * ScreenHeight);
        MessageBoxInWindow(button, picture);
        // The game's next frame is shown whole, over what the box left.
        std::copy(before.begin(), before.end(), shownFrame);
        win.redrawAll = 1;
        return;
    }
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, captionUtf8,
                             BreakMessageLines(textUtf8, 60).c_str(),
                             ownedByGame ? win.window : nullptr);
}
} // namespace

const PlatformBackend windowBackend = {
    Open,
    Close,
    Prepare,
    Present,
    PumpWindowEvents,
    NowMs,
    SleepMs,
    LocalTime,
    RandomSeed,
    ShowWindowCursor,
    WindowInputMethod,
    MessageBox,
    WindowSoundLoad,
    WindowSoundFree,
    WindowSoundPlay,
    WindowSoundStop,
    WindowSoundPlaying,
    WindowSoundGain,
    WindowMusicPlay,
    WindowMusicStop,
    WindowMusicPlaying,
    WindowMusicGain,
};

void UseWindowKit(const WindowKitOptions& chosen) {
    options = chosen;
    ChooseBackend(&windowBackend);
}

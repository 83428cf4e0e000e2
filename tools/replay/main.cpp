// funyamo-replay: the whole game on the headless twin of the kit, frame for frame, with
// screenshots, a trace of what it did and a dump of its state; or in the real window,
// recording what the player does so that it can be replayed.
#include <png.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "frame/observer.h"
#include "input_script.h"
#include "kit/headless.h"
#include "kit/window_kit.h"
#include "resource_samples.h"
#include "scratch_folder.h"
#include "state_dump.h"
#include "trace.h"

namespace {

const char Usage[] =
    "usage: funyamo-replay [options]\n"
    "Runs the game on its headless twin (no window, no sound device, a virtual clock) and\n"
    "stops after a number of frames; the exit code is the game's.\n"
    "\n"
    "  --dir DIR          game folder to run in (PAMU, KEMU or their archives, save/,\n"
    "                     system.dat); default: the current directory\n"
    "  --frames N         stop after N frames with the normal shutdown (default 600)\n"
    "  --input FILE       input events, one per line: FRAME EVENT ARGS, applied before the\n"
    "                     input poll of that frame (frames count from 0). Events:\n"
    "                       move X Y | press left|right|middle | release left|right|middle\n"
    "                       click X Y | rclick X Y   (press at FRAME, release at FRAME+1)\n"
    "                       key-down CODE | key-up CODE   (scan codes: 1 Escape, 59 F1,\n"
    "                         14 Backspace, 28 Enter, 156 keypad Enter; a held Backspace,\n"
    "                         Delete, Left or Right repeats after 30 frames, then every 2)\n"
    "                       text UTF8...   (typed into the active text field)\n"
    "                       compose START LENGTH [UTF8...]   (the input method's string\n"
    "                         being composed, empty when it ends; LENGTH > 0 marks the\n"
    "                         clause being converted from character START, 0 puts the\n"
    "                         cursor at START)\n"
    "                       enter | close (the close box) | focus on|off\n"
    "                     '#' starts a comment\n"
    "  --seed N           seed of the random numbers (default 1)\n"
    "  --now \"YYYY-MM-DD hh:mm:ss\"\n"
    "                     local date and time at frame 0 (default 2026-01-15 12:00:00)\n"
    "  --scene N          start straight in play with scene N requested: a preview of a\n"
    "                     scene for content authors. It runs on a scratch copy of the\n"
    "                     save folder and system.dat, so the player's files never change\n"
    "  --slot S           with --scene: the creature of slot S (0 to 5, from its slot file);\n"
    "                     default: no slot, kind 0\n"
    "  --view room|command\n"
    "                     with --scene: the view to start in (default room)\n"
    "  --shot FRAME:PATH  write the presented frame FRAME as a 640x480 PNG (repeatable)\n"
    "  --trace PATH       JSON Lines of events: scene, scene_end, message, sound,\n"
    "                     sound_stop, music, music_stop, save, settings, exit\n"
    "  --state PATH       one JSON object with the game's state at the end of the run\n"
    "  --sample N:PATH    every N frames, a CSV line of the runner's resident memory (KiB)\n"
    "                     and open file descriptors: for long runs such as the soak\n"
    "  --draw-every N     composite only every Nth frame's pixels (frames 0, N, 2N...);\n"
    "                     the others run every draw without writing pixels, and a shot\n"
    "                     shows the last composited frame (default 1)\n"
    "  --window           run in the real window instead (same options; sounds and\n"
    "                     messages are then not traced)\n"
    "  --record PATH      with --window: write the player's input in the --input format\n"
    "  --frame-times PATH with --window: one line per presented frame, \"FRAME NS\", the\n"
    "                     system's monotonic clock in nanoseconds when it was shown\n"
    "  --help             this text\n";

struct Options {
    std::string dir;
    int frames = 600;
    std::string inputPath;
    uint64_t seed = 1;
    DateTime now = {2026, 1, 15, 12, 0, 0};
    bool preview = false;
    PlayStart start = {0, -1, 1, 1};
    std::multimap<int, std::string> shots;
    std::string tracePath, statePath, recordPath, frameTimesPath, samplePath;
    int sampleEvery = 0;
    int drawEvery = 1;
    bool window = false;
};

// A whole number from low to high, in decimal with no sign but '-' and nothing around it;
// otherwise *error says what was wanted.
bool ParseNumber(const std::string& name, const char* text, long long low, long long high,
                 long long* out, std::string* error) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (!std::isdigit(static_cast<unsigned char>(text[text[0] == '-'])) || *end || errno != 0 ||
        v < low || v > high) {
        *error = "bad value for " + name + ": \"" + text + "\" (a whole number from " +
                 std::to_string(low) + " to " + std::to_string(high) + ")";
        return false;
    }
    *out = v;
    return true;
}

// The years the game's calendar counts, so that no date sum can pass an int.
constexpr int FirstYear = 1;
constexpr int LastYear = 9999;

int DaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// "YYYY-MM-DD hh:mm:ss", a real date from year 1 to 9999.
bool ParseNow(const char* text, DateTime* d, std::string* error) {
    char extra;
    long long year = 0;
    const bool ok = std::sscanf(text, "%lld-%d-%d %d:%d:%d%c", &year, &d->month, &d->day, &d->hour,
                                &d->minute, &d->second, &extra) == 6 &&
                    year >= FirstYear && year <= LastYear && d->month >= 1 && d->month <= 12 &&
                    d->day >= 1 && d->day <= DaysInMonth(static_cast<int>(year), d->month) &&
                    d->hour >= 0 && d->hour <= 23 && d->minute >= 0 && d->minute <= 59 &&
                    d->second >= 0 && d->second <= 59;
    if (!ok) {
        *error = std::string("bad value for --now: \"") + text +
                 "\" (a date and time \"YYYY-MM-DD hh:mm:ss\" from year " +
                 std::to_string(FirstYear) + " to " + std::to_string(LastYear) + ")";
        return false;
    }
    d->year = static_cast<int>(year);
    return true;
}

// "N:PATH" with N from low to 100000000 and a path.
bool ParseNumberAndPath(const std::string& name, const char* value, long long low, long long* n,
                        std::string* path, std::string* error) {
    const char* colon = std::strchr(value, ':');
    if (!colon || !colon[1]) {
        *error = "bad value for " + name + ": \"" + value + "\" (N:PATH)";
        return false;
    }
    if (!ParseNumber(name, std::string(value, colon).c_str(), low, 100000000, n, error))
        return false;
    *path = colon + 1;
    return true;
}

bool ParseOptions(int argc, char** argv, Options* o, std::string* error) {
    for (int i = 1; i < argc; i++) {
        const std::string name = argv[i];
        if (name == "--help") {
            std::fputs(Usage, stdout);
            std::exit(0);
        }
        if (name == "--window") {
            o->window = true;
            continue;
        }
        if (name.rfind("--", 0) != 0) {
            *error = "unexpected argument \"" + name + "\"";
            return false;
        }
        // An empty value, or the next option where the value should be, is a value left out.
        if (i + 1 >= argc || argv[i + 1][0] == 0 ||
            (argv[i + 1][0] == '-' && argv[i + 1][1] == '-')) {
            *error = name + " needs a value";
            return false;
        }
        const char* value = argv[++i];
        long long n = 0;
        bool ok = true;
        if (name == "--dir") {
            o->dir = value;
        } else if (name == "--frames") {
            ok = ParseNumber(name, value, 0, 100000000, &n, error);
            o->frames = static_cast<int>(n);
        } else if (name == "--input") {
            o->inputPath = value;
        } else if (name == "--seed") {
            ok = ParseNumber(name, value, 0, INT64_MAX, &n, error);
            o->seed = static_cast<uint64_t>(n);
        } else if (name == "--now") {
            ok = ParseNow(value, &o->now, error);
        } else if (name == "--scene") {
            ok = ParseNumber(name, value, 0, 1000000000, &n, error);
            o->start.scene = static_cast<int>(n);
            o->preview = true;
        } else if (name == "--slot") {
            ok = ParseNumber(name, value, 0, 5, &n, error);
            o->start.slot = static_cast<int>(n);
        } else if (name == "--view") {
            ok = std::strcmp(value, "room") == 0 || std::strcmp(value, "command") == 0;
            o->start.viewMode = std::strcmp(value, "room") == 0 ? 1 : 0;
            if (!ok)
                *error = std::string("bad value for --view: \"") + value + "\" (room or command)";
        } else if (name == "--shot") {
            std::string path;
            ok = ParseNumberAndPath(name, value, 0, &n, &path, error);
            if (ok)
                o->shots.emplace(static_cast<int>(n), path);
        } else if (name == "--trace") {
            o->tracePath = value;
        } else if (name == "--state") {
            o->statePath = value;
        } else if (name == "--sample") {
            ok = ParseNumberAndPath(name, value, 1, &n, &o->samplePath, error);
            o->sampleEvery = static_cast<int>(n);
        } else if (name == "--draw-every") {
            ok = ParseNumber(name, value, 1, 100000000, &n, error);
            o->drawEvery = static_cast<int>(n);
        } else if (name == "--record") {
            o->recordPath = value;
        } else if (name == "--frame-times") {
            o->frameTimesPath = value;
        } else {
            *error = "unknown option " + name;
            return false;
        }
        if (!ok)
            return false;
    }
    if (!o->recordPath.empty() && !o->window) {
        *error = "--record needs --window";
        return false;
    }
    if (!o->frameTimesPath.empty() && !o->window) {
        *error = "--frame-times needs --window";
        return false;
    }
    return true;
}

bool WritePng(const std::string& path, const uint32_t* pixels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 640;
    image.height = 480;
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> opaque(pixels, pixels + 640 * 480);
    for (uint32_t& p : opaque)
        p |= 0xFF000000u;
    return png_image_write_to_file(&image, path.c_str(), 0, opaque.data(), 0, nullptr) != 0;
}

// Paths given on the command line are taken from where the runner was started.
std::string FromStartDir(const std::string& path, const std::string& startDir) {
    return path.empty() || path[0] == '/' ? path : startDir + "/" + path;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!ParseOptions(argc, argv, &o, &error)) {
        std::fprintf(stderr, "funyamo-replay: %s\n%s", error.c_str(), Usage);
        return 2;
    }
    char cwd[4096];
    const std::string startDir = getcwd(cwd, sizeof cwd) ? cwd : ".";
    std::vector<HeadlessInput> events;
    if (!o.inputPath.empty()) {
        std::ifstream in(FromStartDir(o.inputPath, startDir));
        if (!in) {
            std::fprintf(stderr, "funyamo-replay: cannot read %s\n", o.inputPath.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        if (!ParseInputScript(text.str(), o.frames, &events, &error)) {
            std::fprintf(stderr, "funyamo-replay: %s: %s\n", o.inputPath.c_str(), error.c_str());
            return 2;
        }
    }
    for (auto& shot : o.shots)
        shot.second = FromStartDir(shot.second, startDir);
    const std::string tracePath = FromStartDir(o.tracePath, startDir);
    const std::string statePath = FromStartDir(o.statePath, startDir);
    if (!o.samplePath.empty() && !OpenResourceSamples(FromStartDir(o.samplePath, startDir))) {
        std::fprintf(stderr, "funyamo-replay: cannot write %s\n", o.samplePath.c_str());
        return 2;
    }
    FILE* record = nullptr;
    if (!o.recordPath.empty() &&
        !(record = std::fopen(FromStartDir(o.recordPath, startDir).c_str(), "w"))) {
        std::fprintf(stderr, "funyamo-replay: cannot write %s\n", o.recordPath.c_str());
        return 2;
    }
    FILE* frameTimes = nullptr;
    if (!o.frameTimesPath.empty() &&
        !(frameTimes = std::fopen(FromStartDir(o.frameTimesPath, startDir).c_str(), "w"))) {
        std::fprintf(stderr, "funyamo-replay: cannot write %s\n", o.frameTimesPath.c_str());
        return 2;
    }
    if (!o.dir.empty() && chdir(o.dir.c_str()) != 0) {
        std::fprintf(stderr, "funyamo-replay: no game folder %s\n", o.dir.c_str());
        return 2;
    }
    std::string scratch;
    if (o.preview && !EnterScratchFolder(&scratch))
        return 2;
    if (!tracePath.empty() && !OpenTrace(tracePath)) {
        std::fprintf(stderr, "funyamo-replay: cannot write %s\n", o.tracePath.c_str());
        if (!scratch.empty())
            RemoveScratchFolder(scratch);
        return 2;
    }
    static std::string stateTarget;
    stateTarget = statePath;
    if (!stateTarget.empty())
        gameObserver.loopEnded = [] {
            if (!WriteStateDump(stateTarget))
                std::fprintf(stderr, "funyamo-replay: cannot write %s\n", stateTarget.c_str());
        };

    bool shotsWritten = true;
    auto onPresent = [&](int frame, const uint32_t* pixels) {
        auto range = o.shots.equal_range(frame);
        for (auto it = range.first; it != range.second; ++it)
            shotsWritten = WritePng(it->second, pixels) && shotsWritten;
        TraceFramePresented(frame);
        if (frameTimes) {
            timespec t;
            clock_gettime(CLOCK_MONOTONIC, &t);
            std::fprintf(frameTimes, "%d %lld\n", frame,
                         static_cast<long long>(t.tv_sec) * 1000000000 + t.tv_nsec);
        }
        if (o.sampleEvery > 0 && frame % o.sampleEvery == 0)
            SampleResources(frame);
    };
    if (o.window) {
        WindowKitOptions w;
        w.fixedSeed = true;
        w.seed = o.seed;
        w.fixedStart = true;
        w.start = o.now;
        w.frameLimit = o.frames;
        w.onPresent = onPresent;
        if (record)
            w.recorder = [record](const HeadlessInput& e) {
                std::fprintf(record, "%s\n", FormatInputEvent(e).c_str());
            };
        UseWindowKit(w);
    } else {
        HeadlessConfig config;
        config.seed = o.seed;
        config.start = o.now;
        config.input = std::move(events);
        config.frameLimit = o.frames;
        config.onPresent = onPresent;
        if (!tracePath.empty())
            config.onRecord = TraceRecord;
        config.drawEvery = o.drawEvery;
        UseHeadlessKit(config);
    }
    const int code = RunGame(o.preview ? &o.start : nullptr);
    CloseTrace(code);
    CloseResourceSamples();
    if (!scratch.empty())
        RemoveScratchFolder(scratch);
    if (record)
        std::fclose(record);
    if (frameTimes)
        std::fclose(frameTimes);
    if (!shotsWritten)
        std::fprintf(stderr, "funyamo-replay: a screenshot could not be written\n");
    return code;
}

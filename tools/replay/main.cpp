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
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/main_loop.h"
#include "frame/observer.h"
#include "input_script.h"
#include "kit/base/sjis.h"
#include "kit/headless.h"
#include "kit/window_kit.h"
#include "resource_samples.h"
#include "scratch_folder.h"
#include "script/interpreter.h"
#include "state_dump.h"
#include "trace.h"

namespace {

// Printed to standard output by --help, and to standard error after any option error, which then
// exits with 2.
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
    "  --scene N[:F][,N[:F]...]\n"
    "                     start straight in play with scene N requested: a preview of a\n"
    "                     scene for content authors, with the creature, its room and the\n"
    "                     controls shown as loading its slot from the title shows them (in\n"
    "                     the command view the side panel and description box too). It runs\n"
    "                     on a scratch copy of the save folder and system.dat, so the\n"
    "                     player's files never change. Several scenes play one after the\n"
    "                     other, each in a game started afresh with the same options, for F\n"
    "                     frames where given, else --frames; one line per scene on standard\n"
    "                     output says when it ended and how many message boxes it showed,\n"
    "                     \"{scene}\" in a --shot path is replaced by the scene's number, and\n"
    "                     the trace has a \"preview\" line before each scene's events\n"
    "  --slot S           with --scene: the creature of slot S (0 to 5, from its slot file)\n"
    "  --kind K           with --scene: instead, a creature of kind K made for the preview\n"
    "                     (0 pafu, 1 popuru, 2 nuiru; default 0)\n"
    "  --level L          its level, 1 to 5 (default 1), with the hp and marks of a\n"
    "                     creature that reached it\n"
    "  --sex male|female  with --scene: the creature's sex, for the scene's sex tests\n"
    "                     (default: the slot's, male for a made creature)\n"
    "  --draws D,D,...    with --scene: the draws of the scene's \"rand\" commands in order,\n"
    "                     each 0 to 99 (\"rand 30\" takes its first branch when the draw is\n"
    "                     below 30); later draws are random (at most 64)\n"
    "  --answer left|right\n"
    "                     with --scene, repeatable: the answers to the scene's questions in\n"
    "                     order, each given once the question box has been up for 30 frames\n"
    "                     (at most 64)\n"
    "  --view room|command\n"
    "                     with --scene: the view to start in (default room)\n"
    "  --watch            with --scene: read the tables and pictures again when a file\n"
    "                     under KEMU or PAMU changes, as F5 does in a preview; scene\n"
    "                     scripts are read again each time a scene starts anyway\n"
    "  --shot FRAME:PATH  write the presented frame FRAME as a 640x480 PNG (repeatable)\n"
    "  --trace PATH       JSON Lines of events: scene, scene_end, message, sound (its\n"
    "                     path, play type and gain, 0 silent to 1 full), sound_stop,\n"
    "                     music, music_stop, save, settings, exit (and preview before\n"
    "                     each scene of a --scene list)\n"
    "  --state PATH       one JSON object with the game's state at the end of the run\n"
    "  --sample N:PATH    every N frames, a CSV line of the runner's resident memory (KiB),\n"
    "                     open file descriptors and memory held by live allocations (KiB):\n"
    "                     for long runs such as the soak\n"
    "  --draw-every N     composite only every Nth frame's pixels (frames 0, N, 2N...);\n"
    "                     the others run every draw without writing pixels, and a shot\n"
    "                     shows the last composited frame (default 1)\n"
    "  --window           run in the real window instead (same options; sounds and\n"
    "                     messages are then not traced). In a preview, F5 reads the\n"
    "                     tables, the layers' pictures, the room and the interface\n"
    "                     pictures again and says so\n"
    "  --record PATH      with --window: write the player's input in the --input format\n"
    "  --frame-times PATH with --window: one line per presented frame, \"FRAME NS\", the\n"
    "                     system's monotonic clock in nanoseconds when it was shown\n"
    "  --help             this text\n"
    "\n"
    "Exit codes: the game's (0, or -1 as 255 when the kit cannot start); 2 for bad options\n"
    "or files. A preview also ends with 3 when a message box appeared (each is printed on\n"
    "standard error with the scene, file and line that raised it) and with 4 when a --shot\n"
    "frame was never reached.\n";

// Filled once by ParseOptions and read by main for every run. The preview fields reach RunGame
// through start and setup.
struct Options {
    std::string dir;
    int frames = 600;
    std::string inputPath;
    uint64_t seed = 1;
    DateTime now = {2026, 1, 15, 12, 0, 0};
    bool preview = false;
    // slot starts negative, which ParseOptions takes as no --slot given. --view sets viewMode to 1
    // for room and 0 for command.
    PlayStart start = {0, -1, 1};
    // The scenes of the preview and the frames of each (0: --frames).
    std::vector<std::pair<int, int>> scenes;
    PreviewSetup setup;
    bool creatureMade = false;
    bool watch = false;
    // A multimap, so several --shot paths may name the same frame.
    std::multimap<int, std::string> shots;
    std::string tracePath, statePath, recordPath, frameTimesPath, samplePath;
    // Left at 0 when --sample is not given, which turns sampling off.
    int sampleEvery = 0;
    int drawEvery = 1;
    bool window = false;
};

// A whole number from low to high, in decimal with no sign but '-' and nothing around it;
// otherwise *error says what was wanted.
bool ParseNumber(const std::string& name, const char* text, long long low, long long high,
                 long long* out, std::string* error) {
    char* end = nullptr;
    // errno is cleared so that a value out of strtoll's range shows as ERANGE.
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    // text[text[0] == '-'] is the first character after an optional minus, so "", " 5" and "+5"
    // are refused although strtoll takes the last two. A non-zero *end rejects trailing text.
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
// Four-digit years keep every date sum the game makes within int.
constexpr int LastYear = 9999;

int DaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2000 is a leap year, 1900 is not, and 2024 is.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// "YYYY-MM-DD hh:mm:ss", a real date from year 1 to 9999.
bool ParseNow(const char* text, DateTime* d, std::string* error) {
    // A seventh match (%c) means something follows the seconds, so the count must be exactly 6.
    // The year is read as long long so that a huge year fails the range test. Single-digit fields
    // such as "2026-1-5 3:4:5" are accepted, and "2026-02-29 00:00:00" fails because 2026 is not a
    // leap year.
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
    // Splits at the first colon, so the path may hold colons: "30:shots/a:b.png" gives 30 and
    // "shots/a:b.png". "30:" is refused because the path is empty.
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

// "N,N,..." of numbers from low to high, at most PreviewListCapacity.
bool ParseList(const std::string& name, const char* value, long long low, long long high, int* out,
               int* count, std::string* error) {
    std::stringstream items(value);
    std::string item;
    *count = 0;
    while (std::getline(items, item, ',')) {
        long long n = 0;
        // Tested before each item is read, so the item after the capacity fails even when it is
        // valid.
        if (*count == PreviewListCapacity) {
            *error = name + ": at most " + std::to_string(PreviewListCapacity) + " values";
            return false;
        }
        if (!ParseNumber(name, item.c_str(), low, high, &n, error))
            return false;
        out[(*count)++] = static_cast<int>(n);
    }
    // getline drops a final empty item, so a trailing comma is caught by looking at the last
    // character. An empty middle item such as "1,,2" already failed in ParseNumber.
    if (*count == 0 || value[std::strlen(value) - 1] == ',') {
        *error = "bad value for " + name + ": \"" + value + "\" (numbers separated by commas)";
        return false;
    }
    return true;
}

// "N[:F],N[:F],...": scenes, each with its frames or 0.
bool ParseScenes(const char* value, std::vector<std::pair<int, int>>* scenes, std::string* error) {
    std::stringstream items(value);
    std::string item;
    // A later --scene replaces the list of an earlier one.
    scenes->clear();
    while (std::getline(items, item, ',')) {
        const size_t colon = item.find(':');
        long long scene = 0, frames = 0;
        // A missing colon leaves frames at 0, which main reads as --frames; frames after a colon
        // must be at least 1. For example, "12:300,14" gives {12,300} and {14,0}, while "12:" is
        // refused.
        if (!ParseNumber("--scene", item.substr(0, colon).c_str(), 0, 1000000000, &scene, error) ||
            (colon != std::string::npos &&
             !ParseNumber("--scene", item.substr(colon + 1).c_str(), 1, 100000000, &frames, error)))
            return false;
        scenes->emplace_back(static_cast<int>(scene), static_cast<int>(frames));
    }
    if (scenes->empty() || value[std::strlen(value) - 1] == ',') {
        *error = std::string("bad value for --scene: \"") + value +
                 "\" (N, or scenes N or N:FRAMES separated by commas)";
        return false;
    }
    return true;
}

bool ParseOptions(int argc, char** argv, Options* o, std::string* error) {
    for (int i = 1; i < argc; i++) {
        const std::string name = argv[i];
        // Prints the usage and exits 0 at once, so options after --help are not checked.
        if (name == "--help") {
            std::fputs(Usage, stdout);
            std::exit(0);
        }
        if (name == "--window") {
            o->window = true;
            continue;
        }
        if (name == "--watch") {
            o->watch = true;
            continue;
        }
        // Only --window and --watch take no value; anything else must be an option starting with
        // "--".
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
            // n is stored even when parsing failed; the !ok test below then returns before the
            // value is used.
            o->frames = static_cast<int>(n);
        } else if (name == "--input") {
            o->inputPath = value;
        } else if (name == "--seed") {
            // Seeds are limited to INT64_MAX because the number is parsed as a signed long long
            // before being stored as uint64_t.
            ok = ParseNumber(name, value, 0, INT64_MAX, &n, error);
            o->seed = static_cast<uint64_t>(n);
        } else if (name == "--now") {
            ok = ParseNow(value, &o->now, error);
        } else if (name == "--scene") {
            ok = ParseScenes(value, &o->scenes, error);
            o->preview = true;
        } else if (name == "--kind" || name == "--level") {
            const bool kind = name == "--kind";
            // --kind takes 0 to 2 and --level 1 to 5. Either one marks the creature as made, which
            // later rules out --slot.
            ok = ParseNumber(name, value, kind ? 0 : 1, kind ? 2 : 5, &n, error);
            (kind ? o->setup.kind : o->setup.level) = static_cast<int>(n);
            o->creatureMade = true;
        } else if (name == "--sex") {
            ok = std::strcmp(value, "male") == 0 || std::strcmp(value, "female") == 0;
            // 1 for female and 0 for male; the check after the loop counts any sex of 0 or more as
            // given.
            o->setup.sex = std::strcmp(value, "female") == 0 ? 1 : 0;
            if (!ok)
                *error = std::string("bad value for --sex: \"") + value + "\" (male or female)";
        } else if (name == "--draws") {
            ok = ParseList(name, value, 0, 99, o->setup.draws, &o->setup.drawCount, error);
        } else if (name == "--answer") {
            ok = std::strcmp(value, "left") == 0 || std::strcmp(value, "right") == 0;
            if (!ok)
                *error = std::string("bad value for --answer: \"") + value + "\" (left or right)";
            else if (o->setup.answerCount == PreviewListCapacity)
                ok = false, *error = "--answer: at most " + std::to_string(PreviewListCapacity);
            else
                o->setup.answers[o->setup.answerCount++] = std::strcmp(value, "left") == 0 ? 1 : 2;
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
    // These checks run after all options are read, so the order of options on the command line
    // does not matter.
    const bool previewOnly = o->creatureMade || o->setup.sex >= 0 || o->setup.drawCount > 0 ||
                             o->setup.answerCount > 0 || o->start.slot >= 0 || o->watch;
    if (previewOnly && !o->preview) {
        *error = "--slot, --kind, --level, --sex, --draws, --answer and --watch need --scene";
        return false;
    }
    if (o->creatureMade && o->start.slot >= 0) {
        *error = "--slot reads a creature, --kind and --level make one: give one or the other";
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

// pixels must hold 640 by 480 values in BGRA byte order. A copy gets its alpha byte forced to 0xFF
// so the PNG is opaque whatever the source holds there. A row stride of 0 lets libpng take the
// width as the stride.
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
    // Needed because main changes into --dir before the files are opened. An empty path stays
    // empty, so an option left unset stays unset.
    return path.empty() || path[0] == '/' ? path : startDir + "/" + path;
}

// Exit codes of a preview that showed a message box, or missed a --shot frame.
constexpr int ExitMessageBox = 3;
constexpr int ExitShotMissed = 4;
// How often --watch looks at the files.
constexpr int WatchEveryFrames = 30;

// What one run of the game has done so far.
struct RunState {
    // Set to frame + 1 on each present, so it is the count of frames shown so far.
    int presented = 0;   // frames presented
    int endedFrame = -1; // frame of the first scene end
    int boxes = 0;       // message boxes shown
};
// Global and reset before each scene's run, so that the capture-less callbacks given to
// gameObserver and the window kit can reach it.
RunState run;

// A message box of a preview, on standard error with the place that raised it: the
// scene's file and line when a scene runs.
void ReportMessageBox(const HeadlessRecord& r) {
    // Line breaks become spaces so that each box is one line on standard error.
    run.boxes++;
    std::string text = r.text;
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    const ScenePlace place = CurrentScenePlace();
    std::string where;
    // The file and line are printed only while a scene runs and its path is non-empty; the path
    // goes through Cp932ToUtf8 first.
    if (place.scene != 0 && place.path[0] != 0)
        where = Cp932ToUtf8(place.path) + ":" + std::to_string(place.line) + ": ";
    std::string scene =
        place.scene != 0 ? "in scene " + std::to_string(place.scene) : "with no scene running";
    std::fprintf(stderr, "%smessage box \"%s\" (%s) %s, frame %d\n", where.c_str(), text.c_str(),
                 r.caption.c_str(), scene.c_str(), run.presented);
}

// The report of each reload (F5 or --watch), on standard error.
void ReportReload(int frame) {
    // Remembers how many reloads were already reported. A counter below that means a new run
    // started it over, so the memory is reset.
    static int reported = 0;
    if (contentReloads < reported)
        reported = 0; // a new run
    if (contentReloads == reported)
        return;
    reported = contentReloads;
    // One line per frame at most, with the latest report text, even when several reloads came
    // since the last call.
    std::fprintf(stderr, "funyamo-replay: frame %d: %s\n", frame, contentReloadReport);
}

// A packed KEMU.PKX or PAMU.PKX beside the folder of the same name is what the game reads:
// edits to the loose files would not show.
void WarnOfHidingArchives() {
    // Reads the current directory, which is the game folder when main calls this. Names are
    // compared after UpperCaseName, and a directory that cannot be read gives no warning.
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(".", error))
        names.insert(UpperCaseName(entry.path().filename().string(), false));
    for (const char* folder : {"KEMU", "PAMU"})
        if (names.count(folder) && names.count(std::string(folder) + ".PKX"))
            std::fprintf(stderr,
                         "funyamo-replay: warning: %s.PKX lies beside the folder %s and the game "
                         "reads the archive: edits to the loose files do not show. Move the "
                         "archive away while editing.\n",
                         folder, folder);
}

// A path with "{scene}" replaced by the scene's number.
std::string WithScene(std::string path, int scene) {
    const std::string mark = "{scene}";
    // The search resumes where the number was put, so every mark is replaced:
    // "s-{scene}-{scene}.png" with scene 7 gives "s-7-7.png".
    for (size_t at = path.find(mark); at != std::string::npos; at = path.find(mark, at))
        path.replace(at, mark.size(), std::to_string(scene));
    return path;
}

// The files under KEMU and PAMU by name, size and time of change; Changed says whether any
// differs from the last look (the first look sets them).
class ContentWatch {
  public:
    // The whole map is compared, so a file that was added or removed counts as a change as well as
    // a new size or time. An entry is kept only when its last read left no error.
    bool Changed(const std::string& gameDir) {
        std::map<std::string, std::pair<uintmax_t, long long>> now;
        std::error_code error;
        for (const char* folder : {"KEMU", "PAMU"}) {
            const std::filesystem::path root = std::filesystem::path(gameDir) / folder;
            // Each folder's walk stops at its first error and keeps what it gathered; a missing
            // folder adds nothing.
            for (std::filesystem::recursive_directory_iterator it(root, error), end;
                 !error && it != end; it.increment(error)) {
                std::error_code fileError;
                const auto size = it->file_size(fileError);
                const auto time = it->last_write_time(fileError);
                if (!fileError)
                    now[it->path().string()] = {
                        size, static_cast<long long>(time.time_since_epoch().count())};
            }
        }
        // The first call only records and so returns false.
        const bool changed = looked_ && now != files_;
        files_ = std::move(now);
        looked_ = true;
        return changed;
    }

  private:
    bool looked_ = false;
    std::map<std::string, std::pair<uintmax_t, long long>> files_;
};

} // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!ParseOptions(argc, argv, &o, &error)) {
        std::fprintf(stderr, "funyamo-replay: %s\n%s", error.c_str(), Usage);
        return 2;
    }
    char cwd[4096];
    // Taken before any chdir so relative option paths resolve against the starting folder; "."
    // when getcwd fails.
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
        // Parsed once against --frames, before any run. Every run of a scene list gets the same
        // events, whatever its own frame count.
        if (!ParseInputScript(text.str(), o.frames, &events, &error)) {
            std::fprintf(stderr, "funyamo-replay: %s: %s\n", o.inputPath.c_str(), error.c_str());
            return 2;
        }
    }
    // Output paths are resolved now, while the current directory is still the starting folder.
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
    std::vector<std::pair<int, long long>> frameTimesKept;
    if (!o.frameTimesPath.empty() &&
        !(frameTimes = std::fopen(FromStartDir(o.frameTimesPath, startDir).c_str(), "w"))) {
        std::fprintf(stderr, "funyamo-replay: cannot write %s\n", o.frameTimesPath.c_str());
        return 2;
    }
    if (!o.dir.empty() && chdir(o.dir.c_str()) != 0) {
        std::fprintf(stderr, "funyamo-replay: no game folder %s\n", o.dir.c_str());
        return 2;
    }
    char gameCwd[4096];
    // gameDir is where each preview returns after its scratch folder. ContentWatch also looks
    // under it.
    const std::string gameDir = getcwd(gameCwd, sizeof gameCwd) ? gameCwd : ".";
    if (o.preview)
        WarnOfHidingArchives();
    if (!tracePath.empty() && !OpenTrace(tracePath)) {
        std::fprintf(stderr, "funyamo-replay: cannot write %s\n", o.tracePath.c_str());
        return 2;
    }
    // Static so that the capture-less lambda given to loopEnded can reach it.
    static std::string stateTarget;
    stateTarget = statePath;
    if (!stateTarget.empty())
        gameObserver.loopEnded = [] {
            if (!WriteStateDump(stateTarget))
                std::fprintf(stderr, "funyamo-replay: cannot write %s\n", stateTarget.c_str());
        };
    // The first scene end of each run: the scene previewed (or the one it chained to).
    static void (*tracedEnd)(int) = nullptr;
    // Keeps any handler already installed and calls it first, then records the frame of the run's
    // first scene end. tracedEnd is static for the same reason as stateTarget.
    tracedEnd = gameObserver.sceneEnded;
    gameObserver.sceneEnded = [](int scene) {
        if (tracedEnd)
            tracedEnd(scene);
        if (run.endedFrame < 0)
            run.endedFrame = run.presented;
    };
    // Without --scene there is one run of scene 0, and preview stays false, so RunGame gets no
    // start or setup.
    if (o.scenes.empty())
        o.scenes.emplace_back(0, 0);
    // The per-scene summary lines and the trace's run markers appear only for more than one scene.
    const bool several = o.scenes.size() > 1;
    ContentWatch watch;
    int result = 0;
    // Shared by all runs; a failed screenshot is reported once at the end.
    bool shotsWritten = true;
    for (size_t k = 0; k < o.scenes.size(); k++) {
        const int scene = o.scenes[k].first;
        // A scene's own frame count wins; 0 means --frames.
        const int frames = o.scenes[k].second > 0 ? o.scenes[k].second : o.frames;
        run = RunState{};
        std::string scratch;
        // On failure the trace is closed with 2 and the runner returns 2 without running the
        // remaining scenes.
        if (o.preview && !EnterScratchFolder(&scratch)) {
            CloseTrace(2);
            return 2;
        }
        // A per-run copy with {scene} filled in. Entries are erased as they are written, so
        // whatever is left after the run was never reached.
        std::map<int, std::vector<std::string>> shots;
        for (const auto& shot : o.shots)
            shots[shot.first].push_back(WithScene(shot.second, scene));
        auto onPresent = [&](int frame, const uint32_t* pixels) {
            auto found = shots.find(frame);
            if (found != shots.end()) {
                for (const std::string& path : found->second)
                    shotsWritten = WritePng(path, pixels) && shotsWritten;
                shots.erase(found);
            }
            run.presented = frame + 1;
            TraceFramePresented(frame);
            if (frameTimes) {
                // Kept in memory until the end, so that timing the frames costs the game no
                // formatting or writing while it runs.
                timespec t;
                clock_gettime(CLOCK_MONOTONIC, &t);
                // Nanoseconds from seconds and the remainder: tv_sec 2 with tv_nsec 500 gives
                // 2000000500.
                frameTimesKept.push_back(
                    {frame, static_cast<long long>(t.tv_sec) * 1000000000 + t.tv_nsec});
            }
            // Samples frame 0 and then every sampleEvery frames.
            if (o.sampleEvery > 0 && frame % o.sampleEvery == 0)
                SampleResources(frame);
            // Looks every WatchEveryFrames frames, starting at frame 0, where the first look only
            // records. A change sets the reload request, and ReportReload says when a reload has
            // happened.
            if (o.watch && frame % WatchEveryFrames == 0 && watch.Changed(gameDir)) {
                std::fprintf(stderr, "funyamo-replay: frame %d: files under KEMU or PAMU changed\n",
                             frame);
                contentReloadRequested = 1;
            }
            // Called on every frame, so reloads started by F5 are reported as well as those from
            // --watch.
            ReportReload(frame);
        };
        const bool tracing = !tracePath.empty();
        if (tracing && several)
            TraceRunStart(scene);
        if (o.window) {
            WindowKitOptions w;
            // The window run uses the same seed, start time and frame limit as the headless one;
            // --input events are not given to it.
            w.fixedSeed = true;
            w.seed = o.seed;
            w.fixedStart = true;
            w.start = o.now;
            w.frameLimit = frames;
            w.onPresent = onPresent;
            // Message boxes are reported only in a preview. The lambda captures nothing, so it
            // reaches the run through the global.
            if (o.preview)
                w.onMessageBox = [](const char* text, const char* caption) {
                    HeadlessRecord r{};
                    r.type = HeadlessRecordType::MessageBox;
                    r.text = text;
                    r.caption = caption;
                    ReportMessageBox(r);
                };
            if (record)
                w.recorder = [record](const HeadlessInput& e) {
                    // Written out at once: a script driving the window reads the record to
                    // know the window is up (its "focus on") and what it took.
                    std::fprintf(record, "%s\n", FormatInputEvent(e).c_str());
                    std::fflush(record);
                };
            UseWindowKit(w);
        } else {
            HeadlessConfig config;
            config.seed = o.seed;
            config.start = o.now;
            // The events are given only to the headless kit.
            config.input = events;
            config.frameLimit = frames;
            config.onPresent = onPresent;
            const bool preview = o.preview;
            if (tracing || preview)
                config.onRecord = [tracing, preview](const HeadlessRecord& r) {
                    if (tracing)
                        TraceRecord(r);
                    if (preview && r.type == HeadlessRecordType::MessageBox)
                        ReportMessageBox(r);
                };
            // drawEvery is set only for the headless kit.
            config.drawEvery = o.drawEvery;
            UseHeadlessKit(config);
        }
        // Set for every run, but RunGame sees start only in a preview.
        o.start.scene = scene;
        int code = RunGame(o.preview ? &o.start : nullptr, o.preview ? &o.setup : nullptr);
        // Missed shots are reported in every mode, but they change the exit code only for a
        // preview below.
        for (const auto& missed : shots)
            std::fprintf(stderr,
                         "funyamo-replay: --shot %d: the run ended after %d frames and never "
                         "reached that frame\n",
                         missed.first, run.presented);
        // Only a preview whose game ended with 0 is changed. A message box wins over a missed
        // shot, so 3 comes before 4.
        if (o.preview && code == 0 && run.boxes > 0)
            code = ExitMessageBox;
        else if (o.preview && code == 0 && !shots.empty())
            code = ExitShotMissed;
        if (several) {
            std::string line = "scene " + std::to_string(scene) + ": ";
            // Three outcomes: the scene ended, the game stopped before the frame limit with the
            // scene still running, or the limit was reached.
            if (run.endedFrame >= 0)
                line += "ended at frame " + std::to_string(run.endedFrame);
            else if (run.presented < frames)
                line += "the game ended at frame " + std::to_string(run.presented) +
                        " with the scene running";
            else
                line += "did not end within " + std::to_string(frames) + " frames";
            if (run.boxes > 0)
                line +=
                    ", " + std::to_string(run.boxes) + " message box" + (run.boxes > 1 ? "es" : "");
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
        if (tracing) {
            // Runs between scenes end with TraceRunEnd, and only the last run closes the trace,
            // each with that run's code.
            if (k + 1 < o.scenes.size())
                TraceRunEnd(code);
            else
                CloseTrace(code);
        }
        // scratch is empty outside a preview, so nothing is removed then.
        if (!scratch.empty()) {
            if (chdir(gameDir.c_str()) != 0)
                std::perror("funyamo-replay: back to the game folder");
            RemoveScratchFolder(scratch);
        }
        // A kit that cannot start ends every run; the worst code of the runs is the result.
        if (code == -1)
            return -1;
        // The largest code wins: runs ending 0, 3 and 4 give 4.
        if (code > result)
            result = code;
    }
    CloseResourceSamples();
    if (record)
        std::fclose(record);
    // The kept frame times are written only now, after every run.
    if (frameTimes) {
        for (const auto& [frame, ns] : frameTimesKept)
            std::fprintf(frameTimes, "%d %lld\n", frame, ns);
        std::fclose(frameTimes);
    }
    // A screenshot that could not be written is only reported; it leaves the exit code unchanged.
    if (!shotsWritten)
        std::fprintf(stderr, "funyamo-replay: a screenshot could not be written\n");
    return result;
}

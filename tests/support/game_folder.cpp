/*
 * Test fixtures on disk: a temporary working directory, files written below it, and picture, sound
 * and tune bytes built in code. It also holds helpers that run the game on the headless twin or
 * run the replay tool, and that read back what they produced. Most paths here are relative, so
 * they act on whatever TempGameFolder made the working directory.
 */
#include "support/game_folder.h"

#include <dirent.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/main_loop.h"

// The old directory is kept so that RemoveNow can return to it; "." stands in when getcwd fails. A
// folder that cannot be entered aborts the test process.
TempGameFolder::TempGameFolder() {
    char cwd[4096];
    previous_ = getcwd(cwd, sizeof cwd) ? cwd : ".";
    char templ[] = "/tmp/funyamo-test-XXXXXX";
    path_ = mkdtemp(templ);
    if (chdir(path_.c_str()) != 0)
        std::abort();
}

TempGameFolder::~TempGameFolder() {
    RemoveNow();
}

// An empty path means the folder is already gone, so the destructor after an explicit RemoveNow
// does nothing. The process leaves the folder before deleting it. A failed removal is only
// reported.
void TempGameFolder::RemoveNow() {
    if (path_.empty())
        return;
    if (chdir(previous_.c_str()) != 0)
        std::abort();
    const std::string command = "rm -rf '" + path_ + "'";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", path_.c_str());
    path_.clear();
}

// One known file decides whether the sample game is built. save/.keep makes the save folder exist,
// and KEMU is linked only if PAMU was.
bool LinkSampleGame(const std::string& gameDir) {
    if (access((gameDir + "/PAMU/bg/bg01.jpg").c_str(), F_OK) != 0)
        return false;
    WriteFile("save/.keep", {});
    return symlink((gameDir + "/PAMU").c_str(), "PAMU") == 0 &&
           symlink((gameDir + "/KEMU").c_str(), "KEMU") == 0;
}

// Each prefix before a slash is made in turn ("a/b/c" makes "a", then "a/b"). Folders that already
// exist make mkdir fail, which is ignored. Empty bytes give an empty file.
void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    for (size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void WriteTextFile(const std::string& path, const std::string& text) {
    WriteFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // A file that cannot be opened yields no characters, so the result is empty.
    text << in.rdbuf();
    return text.str();
}

namespace {

// Little-endian, low byte first, as BMP and WAV headers store their numbers.
void Put16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void Put32(std::vector<unsigned char>& out, unsigned v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

std::vector<unsigned char> MakeBmp(int width, int height, const PixelFn& pixel) {
    // Rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes, padded to 16.
    const int rowBytes = (width * 3 + 3) & ~3;
    std::vector<unsigned char> out = {'B', 'M'};
    Put32(out, 54 + rowBytes * height);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);
    Put16(out, 24);
    // Six zero words: no compression, with size, resolution and colour counts left unset.
    for (int i = 0; i < 6; i++)
        Put32(out, 0);
    // A positive height means rows are stored bottom up, so the last row is written first. Each
    // pixel goes in as blue, green, red, and alpha is dropped.
    for (int y = height - 1; y >= 0; y--) {
        for (int x = 0; x < width; x++) {
            const uint32_t p = pixel(x, y);
            out.push_back(static_cast<unsigned char>(p));
            out.push_back(static_cast<unsigned char>(p >> 8));
            out.push_back(static_cast<unsigned char>(p >> 16));
        }
        out.resize(out.size() + rowBytes - width * 3, 0);
    }
    return out;
}

std::vector<unsigned char> MakePng(int width, int height, const PixelFn& pixel) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            pixels[static_cast<size_t>(y) * width + x] = pixel(x, y);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    // BGRA read from 0xAARRGGBB words matches their byte order on a little-endian machine.
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    // The first call, with no buffer, only reports the size needed; the second writes into a
    // buffer of that size.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<unsigned char> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

std::vector<unsigned char> MakeWav(int ms) {
    // Mono 16-bit at 22050 Hz is 2 bytes per sample: 1000 ms gives 44100 bytes of zeros.
    const unsigned rate = 22050, dataSize = rate * 2 * static_cast<unsigned>(ms) / 1000;
    std::vector<unsigned char> out = {'R', 'I', 'F', 'F'};
    Put32(out, 36 + dataSize);
    for (char c : std::string("WAVEfmt "))
        out.push_back(static_cast<unsigned char>(c));
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, rate);
    Put32(out, rate * 2);
    Put16(out, 2);
    Put16(out, 16);
    for (char c : std::string("data"))
        out.push_back(static_cast<unsigned char>(c));
    Put32(out, dataSize);
    out.resize(out.size() + dataSize, 0);
    return out;
}

std::vector<unsigned char> MakeMp3(int ms) {
    // MPEG-1 layer III, 128 kbit/s, 44.1 kHz: 417-byte frames of 1152 samples.
    const int frames = ms * 44100 / 1152 / 1000 + 1;
    std::vector<unsigned char> out;
    for (int i = 0; i < frames; i++) {
        const unsigned char header[4] = {0xFF, 0xFB, 0x90, 0x64};
        out.insert(out.end(), header, header + 4);
        out.resize(out.size() + 413, 0);
    }
    return out;
}

// The config is a copy, so the caller's frame limit is left alone; the window kit is restored
// after the run.
int RunHeadlessGame(HeadlessConfig config, int frameLimit) {
    config.frameLimit = frameLimit;
    UseHeadlessKit(config);
    const int code = RunGame();
    UseWindowKit();
    return code;
}

uint32_t PresentedPixel(int x, int y) {
    // Frames are 640 pixels wide, stored row by row.
    return HeadlessFramePixels()[y * 640 + x];
}

HeadlessInput Move(int frame, int x, int y) {
    return HeadlessInput{frame, HeadlessInputType::Move, x, y, 0, ""};
}

HeadlessInput Press(int frame, int button) {
    return HeadlessInput{frame, HeadlessInputType::Press, 0, 0, button, ""};
}

HeadlessInput Release(int frame, int button) {
    return HeadlessInput{frame, HeadlessInputType::Release, 0, 0, button, ""};
}

HeadlessInput Key(int frame, int code, bool down) {
    return HeadlessInput{
        frame, down ? HeadlessInputType::KeyDown : HeadlessInputType::KeyUp, 0, 0, code, ""};
}

HeadlessInput Focus(int frame, bool on) {
    return HeadlessInput{frame, HeadlessInputType::Focus, 0, 0, on ? 1 : 0, ""};
}

void WriteRuleTables(const std::string& prefix, const std::string& parameterRows,
                     const std::string& eventRows) {
    for (const char* kind : {"pafu", "popuru", "nuiru"}) {
        WriteTextFile(prefix + "KEMU/par/par_" + kind + ".csv",
                      "scene,hp,points,black,white,hidden,alignment,\n-,,,,,,,\n" + parameterRows);
        WriteTextFile(prefix + "KEMU/par/ev_" + kind + ".csv",
                      "scene,command,level,,black,,white,,hidden,,alignment,,weight,,,,,\n"
                      "-,,,,,,,,,,,,,,,,,\n" +
                          eventRows);
    }
}

int RunReplay(const std::string& arguments) {
    const std::string command =
        std::string(FUNYAMO_REPLAY) + " " + arguments + " >replay.out 2>replay.err";
    const int status = std::system(command.c_str());
    // -1 when the tool did not exit normally, e.g. when a signal ended it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> MessageTexts() {
    std::vector<std::string> out;
    for (const HeadlessRecord& r : HeadlessRecords())
        if (r.type == HeadlessRecordType::MessageBox)
            out.push_back(r.text);
    return out;
}

std::vector<std::string> FolderNames(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* d = opendir(path.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        closedir(d);
    }
    // readdir gives no fixed order, so the names are sorted to compare alike across runs.
    std::sort(names.begin(), names.end());
    return names;
}

long PeakVirtualKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmPeak:", 0) == 0)
            return std::atol(line.c_str() + 7);
    return -1;
}

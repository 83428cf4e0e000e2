// Fixture game folders for tests: a fresh working directory with the files a test writes,
// and small pictures, sounds and tunes made in code.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/headless.h"

// Makes a fresh temporary folder the working directory; the old one comes back and the
// folder is removed when the fixture goes.
class TempGameFolder {
  public:
    TempGameFolder();
    ~TempGameFolder();
    TempGameFolder(const TempGameFolder&) = delete;
    TempGameFolder& operator=(const TempGameFolder&) = delete;
    const std::string& path() const { return path_; }
    // Removes the folder now, from a process that ends without running destructors (a
    // death test's child, which made a folder of its own).
    void RemoveNow();

  private:
    std::string path_;
    std::string previous_;
};

// Makes the working directory a game folder of the built sample game: its PAMU and KEMU
// linked from gameDir, a save folder of its own. False when the sample game is not built.
bool LinkSampleGame(const std::string& gameDir);

// Writes bytes to a path below the working directory, making its folders ('/' separated).
void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);
void WriteTextFile(const std::string& path, const std::string& text);
// The parameter and event tables of all three kinds below prefix (a game folder, "" for
// the working directory): two header lines, then the given rows.
void WriteRuleTables(const std::string& prefix = "", const std::string& parameterRows = "",
                     const std::string& eventRows = "");
// The whole content of a file, empty when it cannot be read.
std::string ReadFileText(const std::string& path);
// The largest virtual size this process has reached, in kB; -1 when the system does not say.
long PeakVirtualKb();
// The names in a folder (without "." and ".."), sorted.
std::vector<std::string> FolderNames(const std::string& path);

// Pictures: colour of each pixel as 0xAARRGGBB.
using PixelFn = std::function<uint32_t(int x, int y)>;
std::vector<unsigned char> MakeBmp(int width, int height, const PixelFn& pixel);
std::vector<unsigned char> MakePng(int width, int height, const PixelFn& pixel);
// A PCM WAV of silence lasting ms milliseconds.
std::vector<unsigned char> MakeWav(int ms);
// MP3 frames of about ms milliseconds (only the frame headers matter to the twin).
std::vector<unsigned char> MakeMp3(int ms);

// Runs funyamo-replay with the arguments in the working directory, its output in
// replay.out and replay.err; returns its exit code.
int RunReplay(const std::string& arguments);

// Runs the whole game on the headless twin for at most frameLimit frames; returns the
// exit code.
int RunHeadlessGame(HeadlessConfig config, int frameLimit);

// The texts of the message boxes the twin has shown since it started.
std::vector<std::string> MessageTexts();

// The pixel at (x, y) of the last presented frame, 0x00RRGGBB.
uint32_t PresentedPixel(int x, int y);

// Shorthands for input events.
HeadlessInput Move(int frame, int x, int y);
HeadlessInput Press(int frame, int button);
HeadlessInput Release(int frame, int button);
HeadlessInput Key(int frame, int code, bool down);
HeadlessInput Focus(int frame, bool on);

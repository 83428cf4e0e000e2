// The kit: the game's only view of the window, drawing, text, sound, input, time and
// content files. Game code calls these operations and sees plain ints, Shift-JIS (CP932)
// strings ended by a zero byte and the DateTime record, never a library type.
//
// Handles of images, fonts, sounds and text-entry fields are never 0 and never -1; a
// failed load gives -1, and every operation given a handle that is not valid (-1, 0, or
// already released) does nothing and returns -1.
#pragma once

struct DateTime {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
};

// Window and frame.
int SetScreenMode(int width, int height, int colourBits, int refreshRate);
int ChangeWindowMode(int windowed);
int SetWindowTitle(const char* caption);
int SetRunWhenInactive(int flag);
int SetLogEnabled(int flag);
int InitPlatform();
int ShutdownPlatform();
int IsAcceleratedDrawing();
int SetImagesInVideoMemory(int flag);
int SetUseHardwareDrawing(int flag);
int SetWaitForVSync(int flag);
int SetDrawTarget(int target);
int ClearFrame();
int PresentFrame();
int ProcessWindowMessages();
int SetCloseButtonQuits(int flag);
int GetCloseRequest(int clear);

// Timing, chance and date.
int GetTickMs();
// later - earlier on the 31-bit tick counter, correct across its wrap: 0 to 0x7FFFFFFF.
int TickDifference(int later, int earlier);
int WaitMs(int ms);
int RandomUpTo(int n);
int GetLocalDateTime(DateTime* out);

// Input. Key codes are keyboard scan codes: 1 Escape, 59 F1.
int IsKeyDown(int keyCode);
int GetMousePosition(int* x, int* y);
int GetMouseButtons();
int ShowMouseCursor(int flag);

// Images and drawing.
int LoadImageFile(const char* path);
int FreeImage(int image);
int SetTransparentColor(int red, int green, int blue);
int DrawImage(int x, int y, int image, int transparent);
int DrawImageRotated(int x, int y, int centerX, int centerY, double scale, double angle, int image,
                     int transparent, int mirrored);
int DrawLine(int x1, int y1, int x2, int y2, int colour, int thickness);
int SetBlendMode(int mode, int amount);
int SetDrawBrightness(int red, int green, int blue);
int MakeColor(int red, int green, int blue);

// Fonts and text.
int CreateFontToHandle(const char* faceName, int size, int thickness, int fontType, int charSet,
                       int edgeSize, int italic, int slot, int identifier);
int SetDefaultFontSize(int size);
int SetDefaultFontThickness(int thickness);
int DrawTextWithFont(int x, int y, const char* text, int colour, int font, int outlineColour,
                     int vertical);
int MeasureTextWidth(const char* text, int byteCount);
int MeasureTextWidthWithFont(const char* text, int byteCount, int font);
int DeleteAllFonts();

// Text entry: one field at a time takes the keyboard.
int CreateTextInput(int maxBytes, int cancelAllowed, int singleByteOnly, int digitsOnly);
int ActivateTextInput(int field);
int PollTextInput(int field);
int DrawTextInput(int x, int y, int field);
int GetTextInputString(char* buffer, int field);
int DeleteTextInput(int field);
int DeleteAllTextInputs();
int SetTextInputColors(const int colours[15]);
int DrawImeModeName(int x, int y);

// Sound and music. Play type 1 plays once in the background, 3 loops until stopped.
int LoadSound(const char* path, int voices);
int PlaySound(int sound, int playType, int fromStart);
int StopSound(int sound);
int IsSoundPlaying(int sound);
int SetSoundVolume(int volume, int sound);
int DeleteAllSounds();
int PlayMusicFile(const char* path, int playType);
int SetMusicVolume(int volume);
int StopMusicFile();
int IsMusicPlaying();

// Content files. OpenDataFile returns 0 on failure.
int OpenDataFile(const char* path);
int ReadDataChar(int file);
int CloseDataFile(int file);
int SetArchiveExtension(const char* extension);
int SetArchiveKey(const char* key);
int SetArchiveLookup(int flag);
// Plain files of the player's own (saves, settings), never in an archive: the path on disk
// of the file or folder that a game path names ('\' or '/' between folders), whatever the
// letter case of each part. 1 with the path in out (outSize bytes), 0 when nothing matches
// or the path does not fit.
int FindPlainPath(const char* path, char* out, int outSize);
// Replaces the file at path (a path on disk, as FindPlainPath gives it) with size bytes:
// they go to a temporary file beside it under a name of its own (created anew, never through
// a link), are flushed to the disk and renamed over the file, and then the folder itself is
// flushed, so that a crash or a power cut leaves the old file or the new one, never a
// mixture and never none. 1 when replaced; 0 when writing, flushing or renaming failed (the
// temporary file is removed; the file is the old one, or the new one when only the folder's
// flush failed); -1 when the temporary file cannot be created. A failure is told on
// standard error with the file and the system's reason.
int ReplacePlainFile(const char* path, const unsigned char* bytes, int size);
// The game folder (the working directory) is played by one game at a time: this takes it
// for the running game until ShutdownPlatform, the system letting it go should the game
// crash. 1 when taken (also where the file system has no locks, which is told on standard
// error); 0 when another running game holds it: this one must end without writing there.
int LockGameFolder();

// Window services: a modal box with one OK button, owned by the game window when
// ownedByGame is 1; and whether the game window is the active one (has input focus).
int ShowMessageBox(int ownedByGame, const char* text, const char* caption);
int IsGameWindowActive();

// Start-up report: with FUNYAMO_STARTUP_TIMES=1 in the environment, each step noted (a name
// that lives as long as the program) is printed on standard error with its time once the
// first frame is shown; otherwise noting does nothing.
void NoteStartupStep(const char* step);

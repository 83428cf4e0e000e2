// Where the 640x480 picture sits in a window of any size, and how a pointer position in the
// window maps back to game pixels. Plain arithmetic, shared by the window and its tests.
#pragma once

// The picture's place in the drawable area, in drawable pixels. In whole steps the picture
// is scale times 640x480; a smooth fit fills the area at the picture's aspect instead.
// Either way it is centred, with black bars around it.
struct PictureLayout {
    int x;
    int y;
    int width;
    int height;
    int scale; // the whole step; 1 when a smooth fit is not a whole step
};

// The largest picture that fits an area of the given size (never under 1x: an area smaller
// than 640x480 crops the centred picture).
PictureLayout FitPicture(int areaWidth, int areaHeight, bool smooth);

// A pointer at (windowX, windowY) in window coordinates, where the window is windowWidth
// wide and its drawable area drawableWidth pixels (they differ on high-density displays),
// in game pixels: exact for every whole step, and outside 0..639 / 0..479 over the bars.
void PointerToGame(const PictureLayout& layout, int windowX, int windowY, int windowWidth,
                   int windowHeight, int drawableWidth, int drawableHeight, int* gameX, int* gameY);

// The inverse: where the top left corner of game pixel (gameX, gameY) lies in window
// coordinates (the system's input-method window is placed by them).
void GameToWindow(const PictureLayout& layout, int gameX, int gameY, int windowWidth,
                  int windowHeight, int drawableWidth, int drawableHeight, int* windowX,
                  int* windowY);

// The whole step a window opens at without a remembered one: the picture's physical size
// on a display of dotsPerInch as on a classic 96-dpi one, within what fits the display.
int StepForDisplay(float dotsPerInch, int displayWidth, int displayHeight);

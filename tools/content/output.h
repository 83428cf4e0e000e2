// Where generated pictures go: PNG, JPEG or 24-bit BMP by the name's extension, written only
// when their bytes change, and remembered for the contact sheet.
#pragma once

#include <cairo.h>
#include <string>

struct Canvas {
    cairo_surface_t* surface;
    cairo_t* cr;
    int width;
    int height;
};

// A transparent ARGB canvas of the given size.
Canvas NewCanvas(int width, int height);

// Sets the folder that picture paths are relative to (the game's PAMU folder).
void SetPictureRoot(const std::string& root);

// Encodes the canvas by the extension of path (".png", ".jpg", ".bmp"), writes it below the
// picture root unless the file already holds the same bytes, adds it to the contact sheet and
// releases the canvas. BMP pictures become pure green (0, 255, 0) where the canvas is mostly
// transparent, the colour the game skips.
void Save(Canvas& canvas, const std::string& path);

// Writes the contact sheet as pages "<prefix>-1.png", "<prefix>-2.png", ... and forgets the
// pictures. Returns the number of pages.
int WriteGallery(const std::string& prefix);

// Number of pictures written because they were new or changed, and number of failures.
int ChangedPictures();
int FailedPictures();

// The families of pictures of the sample game; each writes its files below the PAMU folder.
#pragma once

#include <cairo.h>

// Command panel, side panel, circle buttons, menu and question windows, marks, cursors, plain
// black and white backs ("co", "bu" and "others" folders).
void DrawInterfacePictures();
// The two blackboards, the month and day pictures and the note entry strip.
void DrawBoardPictures();
// Title, slot panel and its row highlight, the speech balloons ("ba" folder) and the plates
// that scenes put behind texts.
void DrawFrontPictures();
// The six backgrounds ("bg" folder).
void DrawBackgrounds();
// The three host creatures in both the room folder and the larger command-view folder.
void DrawHostCreatures();
// The three visiting guests and the tutorial's guest.
void DrawGuests();
// Marks and small things for scenes to put on spare layers, in both view folders.
void DrawProps();
// The winged creature, happy, centred on (0, 0) within a circle of 80 units: the program's
// icon.
void DrawHostIcon(cairo_t* cr);
// The three host creatures as the title shows them on its hill, in title coordinates: painted
// into the title picture, so that they are there whenever the slot list is not.
void DrawTitleCreatures(cairo_t* cr);

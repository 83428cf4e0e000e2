// The families of pictures of the sample game; each writes its files below the PAMU folder.
#pragma once

#include <cairo.h>

#include "draw.h"

// Command panel, side panel, circle buttons, menu and question windows, marks, cursors, plain
// black and white backs ("co", "bu" and "others" folders).
void DrawInterfacePictures();
// The two blackboards, the month and day pictures and the note entry strip.
void DrawBoardPictures();
// The tutorial's cards: where the commands are, and the friend button that works from level 2.
void DrawTutorialCards();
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
// One circle button of the room view (0 blackboard, 1 walk, 2 friend, 3 mode) centred on
// (cx, cy), as "bu/btn_cir_all.png" shows it, without its caption (the program writes those).
void DrawCircleButton(cairo_t* cr, int button, double cx, double cy);
// A pastel chip: the rounded button face that tiles and answers share.
void Chip(cairo_t* cr, double x, double y, double w, double h, Rgb fill);
// The friend who comes first, from level 2 (guest 2, noppo), happy, with its scarf and arms,
// in its guest coordinates: its feet near (0, 146), its head's top near (-20, -180).
void DrawFirstFriend(cairo_t* cr);

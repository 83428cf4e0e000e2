// The house style of every picture: one soft pastel palette, rounded shapes with a darker
// outline of their own hue, a gentle light from the top left, and the game's text face.
#pragma once

#include <cairo.h>
#include <string>

struct Rgb {
    double r, g, b;
};

constexpr Rgb Hex(unsigned value) {
    return {((value >> 16) & 255) / 255.0, ((value >> 8) & 255) / 255.0, (value & 255) / 255.0};
}

Rgb Mix(Rgb a, Rgb b, double t);
// The outline shade of a fill colour: the colour pulled towards a deep plum.
Rgb Outline(Rgb fill);
Rgb Lighter(Rgb c, double t);

// The palette every picture draws from.
namespace pal {
constexpr Rgb ink = Hex(0x5a4656);
constexpr Rgb white = Hex(0xffffff);
constexpr Rgb cream = Hex(0xfff6e4);
constexpr Rgb milk = Hex(0xfffaf2);
constexpr Rgb peach = Hex(0xffd7c2);
constexpr Rgb pink = Hex(0xffc4d6);
constexpr Rgb rose = Hex(0xf59ab5);
constexpr Rgb blush = Hex(0xff9fb5);
constexpr Rgb lemon = Hex(0xfff0a8);
constexpr Rgb honey = Hex(0xf7cf7a);
constexpr Rgb mint = Hex(0xc6ecd6);
constexpr Rgb leaf = Hex(0x9bd3a4);
constexpr Rgb sky = Hex(0xc4e2f7);
constexpr Rgb azure = Hex(0x96c4ea);
constexpr Rgb lavender = Hex(0xdcd0f4);
constexpr Rgb lilac = Hex(0xb9a6e6);
constexpr Rgb wood = Hex(0xd9b48f);
constexpr Rgb bark = Hex(0xa9805f);
constexpr Rgb slate = Hex(0x3f5f55);
constexpr Rgb tear = Hex(0x9fd4ff);
constexpr Rgb cocoa = Hex(0x8a6a5c);
} // namespace pal

void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);

// Paths (they only add to the current path).
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);

// Fills the current path with the colour and strokes it with its outline shade.
void FillOutlined(cairo_t* cr, Rgb fill, double lineWidth);
// The same with a soft radial light falling from the top left of the box (cx, cy, r).
void FillShaded(cairo_t* cr, Rgb fill, double cx, double cy, double r, double lineWidth);
// Fills the current path flat, keeping nothing of it.
void FillFlat(cairo_t* cr, Rgb fill, double alpha = 1.0);
void StrokeFlat(cairo_t* cr, Rgb colour, double width, double alpha = 1.0);

// The white sheen on a round surface.
void Gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);
// A five-pointed star.
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, double turn);
// A heart whose point is at (cx, cy + size).
void Heart(cairo_t* cr, double cx, double cy, double size);

enum class Align { Left, Centre, Right };

// Draws UTF-8 text in the game's Japanese face with (x, y) on the baseline.
void Text(cairo_t* cr, const std::string& utf8, double x, double y, double size, Rgb colour,
          Align align = Align::Left, bool bold = false);
// The same with a soft outline of another colour around each letter.
void TextOutlined(cairo_t* cr, const std::string& utf8, double x, double y, double size, Rgb colour,
                  Rgb outline, double outlineWidth, Align align = Align::Left);

// The texts drawn into pictures come from a UTF-8 file of "key text" lines.
bool LoadLabels(const std::string& path);
// The text of a key; a missing key is reported and counted as a failure.
std::string Label(const std::string& key);
int MissingLabels();

/*
 * Implements the drawing helpers declared in draw.h on top of cairo, plus a table of labels read
 * from a file. Drawing works in two steps: RoundRect, Ellipse, Star and Heart only add a sub-path
 * to the current path, then FillOutlined, FillShaded, FillFlat or StrokeFlat paints that path and
 * consumes it, so whatever path is open when a painter runs is painted with it. Text goes through
 * PlaceText, which picks the face and moves the current point before the text is shown or traced.
 * LoadLabels fills a map shared at file scope that Label reads, so it must run before any Label
 * call; missed keys are counted for MissingLabels.
 */
#include "draw.h"

#include "files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// Key to text. A later line with the same key overwrites the earlier one.
std::map<std::string, std::string> labels;
// Counts failed lookups rather than distinct keys, so asking twice for one absent key counts two.
int missingLabels = 0;

const char* const kFace = "IPAPGothic";

// Measures the text's advance width in the chosen face and size, then shifts the start point by
// it. For example, an advance of 60 centred at x = 100 starts at 70, and right-aligned it starts
// at 40.
void PlaceText(cairo_t* cr, const std::string& utf8, double x, double y, double size, Align align,
               bool bold) {
    cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, utf8.c_str(), &extents);
    double width = extents.x_advance;
    if (align == Align::Centre) {
        x -= width / 2;
    } else if (align == Align::Right) {
        x -= width;
    }
    cairo_move_to(cr, x, y);
}

} // namespace

// Linear blend per channel with no clamping: t = 0 gives a, t = 1 gives b. A channel going from
// 1.0 towards 0.0 at t = 0.62 ends at 0.38.
Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// For a white fill, the red channel becomes 1 + (0.353 − 1) × 0.62 ≈ 0.60, since ink's red is 0x5a
// / 255 ≈ 0.353.
Rgb Outline(Rgb fill) {
    return Mix(fill, pal::ink, 0.62);
}

Rgb Lighter(Rgb c, double t) {
    return Mix(c, pal::white, t);
}

void SetColour(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // The radius is capped at half the shorter side. A 40 × 20 box asked for radius 15 uses 10,
    // which gives fully round ends. new_sub_path keeps the first arc from being joined by a line
    // to the previous current point.
    double r = std::min(radius, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // The scale turns the unit circle into the ellipse. Restoring before any stroke keeps later
    // line widths from being stretched by rx and ry, because the path is already fixed in device
    // space.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// fill_preserve keeps the path so the outline strokes the same shape; the stroke then consumes it.
void FillOutlined(cairo_t* cr, Rgb fill, double lineWidth) {
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    SetColour(cr, Outline(fill));
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

void FillShaded(cairo_t* cr, Rgb fill, double cx, double cy, double r, double lineWidth) {
    // The bright inner circle sits up and to the left of the centre, offset by 0.35r and 0.4r, and
    // the outer circle reaches 1.15r. Colour goes from lit at 0, through the fill at 0.55, to
    // shade at 1.
    cairo_pattern_t* light =
        cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r * 1.15);
    Rgb lit = Lighter(fill, 0.55);
    Rgb shade = Mix(fill, pal::ink, 0.12);
    cairo_pattern_add_color_stop_rgb(light, 0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(light, 0.55, fill.r, fill.g, fill.b);
    cairo_pattern_add_color_stop_rgb(light, 1, shade.r, shade.g, shade.b);
    cairo_set_source(cr, light);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(light);
    SetColour(cr, Outline(fill));
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

void FillFlat(cairo_t* cr, Rgb fill, double alpha) {
    SetColour(cr, fill, alpha);
    cairo_fill(cr);
}

void StrokeFlat(cairo_t* cr, Rgb colour, double width, double alpha) {
    SetColour(cr, colour, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void Gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    // The sheen fades from alpha at the centre to nothing at the larger radius. Ellipse only adds
    // to the path, so anything already open in it is filled with the sheen too.
    cairo_pattern_t* sheen = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(rx, ry));
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 1, 1, 0);
    Ellipse(cr, cx, cy, rx, ry);
    cairo_set_source(cr, sheen);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
}

void Star(cairo_t* cr, double cx, double cy, double outer, double inner, double turn) {
    cairo_new_sub_path(cr);
    // Ten vertices 36° apart alternate outer and inner radius, starting straight up and rotated by
    // turn. The first line_to after new_sub_path acts as a move_to.
    for (int i = 0; i < 10; ++i) {
        double angle = turn - M_PI / 2 + i * M_PI / 5;
        double r = (i % 2) ? inner : outer;
        cairo_line_to(cr, cx + r * std::cos(angle), cy + r * std::sin(angle));
    }
    cairo_close_path(cr);
}

void Heart(cairo_t* cr, double cx, double cy, double size) {
    cairo_new_sub_path(cr);
    // Starts at the bottom point; the two mirrored curves meet at the dip, at (cx, cy − 0.35
    // size).
    cairo_move_to(cr, cx, cy + size);
    cairo_curve_to(cr, cx - size * 1.3, cy + size * 0.1, cx - size * 0.9, cy - size * 1.0, cx,
                   cy - size * 0.35);
    cairo_curve_to(cr, cx + size * 0.9, cy - size * 1.0, cx + size * 1.3, cy + size * 0.1, cx,
                   cy + size);
    cairo_close_path(cr);
}

void Text(cairo_t* cr, const std::string& utf8, double x, double y, double size, Rgb colour,
          Align align, bool bold) {
    PlaceText(cr, utf8, x, y, size, align, bold);
    SetColour(cr, colour);
    cairo_show_text(cr, utf8.c_str());
}

void TextOutlined(cairo_t* cr, const std::string& utf8, double x, double y, double size, Rgb colour,
                  Rgb outline, double outlineWidth, Align align) {
    // Always bold. Stroking before filling lets the fill cover the inner half of the outline, so
    // about outlineWidth / 2 of it shows outside each letter.
    PlaceText(cr, utf8, x, y, size, align, true);
    cairo_text_path(cr, utf8.c_str());
    SetColour(cr, outline);
    cairo_set_line_width(cr, outlineWidth);
    cairo_stroke_preserve(cr);
    SetColour(cr, colour);
    cairo_fill(cr);
}

// Lines are split on '\n'. Empty lines, lines starting with '#' and lines without a space are
// skipped silently. The key runs up to the first space and the text starts at the next non-space,
// so "title  Hello" maps title to "Hello". Returns false only when the file cannot be read.
bool LoadLabels(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, bytes)) {
        std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
        return false;
    }
    std::string text(bytes.begin(), bytes.end());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        // On a last line with no newline, end equals the size, so start moves past it and the loop
        // stops.
        start = end + 1;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        size_t space = line.find(' ');
        if (space == std::string::npos) {
            continue;
        }
        size_t value = line.find_first_not_of(' ', space);
        labels[line.substr(0, space)] = value == std::string::npos ? "" : line.substr(value);
    }
    return true;
}

// Returns "?" so a picture still gets drawn, while the count lets funyamo-draw exit non-zero.
std::string Label(const std::string& key) {
    auto found = labels.find(key);
    if (found == labels.end()) {
        std::fprintf(stderr, "label \"%s\" is missing\n", key.c_str());
        ++missingLabels;
        return "?";
    }
    return found->second;
}

int MissingLabels() {
    return missingLabels;
}

// The six backgrounds: the furnished room and garden of level 2 onwards, and plainer ones for
// level 1 (bg03 and bg06 for the winged creature, bg02 and bg05 for the other two).
#include "draw.h"
#include "output.h"
#include "pictures.h"

#include <cmath>

namespace {

// The wall fills the canvas above this line, and the floor fills it below, down to the bottom at
// 480.
const double kFloorY = 330;

// Fills a full-width 640-pixel band from y0 to y1 with an opaque colour ramp. The pattern can be
// destroyed after the fill because cairo holds its own reference while it is the source.
void VerticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, 0, y0, 640, y1 - y0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The four ellipses are gathered into one path and filled once, at 90 percent white.
void Cloud(cairo_t* cr, double x, double y, double size) {
    Ellipse(cr, x, y, size, size * 0.55);
    Ellipse(cr, x - size * 0.7, y + size * 0.12, size * 0.6, size * 0.4);
    Ellipse(cr, x + size * 0.75, y + size * 0.1, size * 0.65, size * 0.42);
    Ellipse(cr, x + size * 0.1, y - size * 0.35, size * 0.55, size * 0.45);
    FillFlat(cr, pal::white, 0.9);
}

// The frame extends 8 units beyond the pane on every side. The sky and cloud inside are clipped to
// the pane rectangle.
void Window(cairo_t* cr, double x, double y, double w, double h, bool curtains) {
    RoundRect(cr, x - 8, y - 8, w + 16, h + 16, 8);
    FillOutlined(cr, pal::milk, 2);
    cairo_rectangle(cr, x, y, w, h);
    cairo_save(cr);
    // The save comes before the clip and the restore after it, so the clip stays limited to the
    // sky and cloud. The new_path call then drops the pane rectangle that clip_preserve kept.
    cairo_clip_preserve(cr);
    VerticalGradient(cr, y, y + h, Hex(0xa9d4f5), Hex(0xe3f2fb));
    Cloud(cr, x + w * 0.35, y + h * 0.35, w * 0.16);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, x + w / 2, y);
    cairo_line_to(cr, x + w / 2, y + h);
    cairo_move_to(cr, x, y + h / 2);
    cairo_line_to(cr, x + w, y + h / 2);
    StrokeFlat(cr, pal::milk, 6);
    if (curtains) {
        for (int side = 0; side < 2; ++side) {
            // Side 0 is the left curtain at x-4 with d=1. Side 1 mirrors it at the right edge with
            // d=-1.
            double cx = side ? x + w + 4 : x - 4, d = side ? -1 : 1;
            cairo_move_to(cr, cx - d * 14, y - 14);
            cairo_curve_to(cr, cx + d * 40, y + h * 0.3, cx - d * 10, y + h * 0.7, cx + d * 12,
                           y + h + 20);
            cairo_line_to(cr, cx - d * 22, y + h + 20);
            cairo_line_to(cr, cx - d * 22, y - 14);
            cairo_close_path(cr);
            FillOutlined(cr, pal::pink, 2);
        }
        // The curtain rod is drawn after the curtains, so it lies over their tops.
        RoundRect(cr, x - 30, y - 20, w + 60, 10, 5);
        FillOutlined(cr, pal::wood, 2);
    }
}

void Floor(cairo_t* cr, Rgb wood) {
    VerticalGradient(cr, kFloorY, 480, Lighter(wood, 0.25), wood);
    for (int i = 1; i < 7; ++i) {
        // The spacing grows with i squared: the lines fall at 334.2, 346.8, 367.8 and so on. The
        // sixth, at 481.2, lies below the canvas.
        double y = kFloorY + i * i * 4.2;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, 640, y);
        StrokeFlat(cr, Outline(wood), 1, 0.25);
    }
    // A 10-unit skirting strip from 322 to 332, drawn over the top of the floor gradient.
    cairo_rectangle(cr, 0, kFloorY - 8, 640, 10);
    FillFlat(cr, pal::milk);
    cairo_move_to(cr, 0, kFloorY + 2);
    cairo_line_to(cr, 640, kFloorY + 2);
    StrokeFlat(cr, Outline(wood), 1.5, 0.5);
}

void Plant(cairo_t* cr, double x, double y) {
    for (int i = -2; i <= 2; ++i) {
        // Five leaves. The outer ones sit lower, by 10 units for each step from the centre, so the
        // middle leaf is the highest, at y-58.
        Ellipse(cr, x + i * 13, y - 58 + std::abs(i) * 10, 11, 22);
    }
    FillOutlined(cr, pal::leaf, 2);
    cairo_move_to(cr, x - 26, y - 30);
    cairo_line_to(cr, x + 26, y - 30);
    cairo_line_to(cr, x + 20, y);
    cairo_line_to(cr, x - 20, y);
    cairo_close_path(cr);
    FillOutlined(cr, pal::peach, 2);
}

// Two compartments 70 units apart. Book heights are 40 + (b*7 + shelf*5) % 16, so they range from
// 40 to 55. The second shelf shifts the colours by two.
void Shelf(cairo_t* cr, double x, double y) {
    RoundRect(cr, x, y, 130, 150, 6);
    FillOutlined(cr, pal::wood, 2.5);
    const Rgb books[6] = {pal::rose, pal::sky, pal::lemon, pal::mint, pal::lilac, pal::peach};
    for (int shelf = 0; shelf < 2; ++shelf) {
        double top = y + 12 + shelf * 70;
        cairo_rectangle(cr, x + 8, top, 114, 58);
        FillFlat(cr, Mix(pal::wood, pal::ink, 0.25));
        for (int b = 0; b < 6; ++b) {
            double h = 40 + (b * 7 + shelf * 5) % 16;
            cairo_rectangle(cr, x + 12 + b * 17, top + 58 - h, 14, h);
            FillOutlined(cr, books[(b + shelf * 2) % 6], 1.2);
        }
    }
}

// The wall and floor gradients together cover every pixel with opaque colour, so the JPEG chosen
// by the ".jpg" paths loses nothing by dropping alpha.
void Room(const char* path, Rgb wall, Rgb wood, bool furnished) {
    Canvas c = NewCanvas(640, 480);
    cairo_t* cr = c.cr;
    VerticalGradient(cr, 0, kFloorY, Lighter(wall, 0.35), wall);
    if (furnished) {
        // Wallpaper of little dots and a chair rail.
        for (int row = 0; row < 11; ++row) {
            for (int col = 0; col < 17; ++col) {
                // Eleven rows of seventeen dots, 38 units apart, with every other row shifted by
                // half a step.
                Ellipse(cr, 20 + col * 38 + (row % 2) * 19, 18 + row * 28, 3, 3);
            }
        }
        FillFlat(cr, pal::white, 0.55);
        cairo_rectangle(cr, 0, 250, 640, 6);
        FillFlat(cr, pal::milk, 0.9);
        Window(cr, 70, 60, 150, 150, true);
        Shelf(cr, 470, 176);
        RoundRect(cr, 300, 70, 90, 70, 6);
        FillOutlined(cr, pal::honey, 3);
        cairo_rectangle(cr, 310, 80, 70, 50);
        FillFlat(cr, pal::sky);
        Heart(cr, 345, 103, 12);
        FillFlat(cr, pal::rose);
    } else {
        Window(cr, 90, 80, 110, 110, false);
    }
    // The floor is drawn after the wall furniture, so its skirting strip covers anything that
    // reaches below 322.
    Floor(cr, wood);
    if (furnished) {
        Ellipse(cr, 330, 420, 200, 42);
        FillOutlined(cr, pal::lavender, 2);
        Ellipse(cr, 330, 420, 170, 32);
        StrokeFlat(cr, pal::white, 2, 0.7);
        Plant(cr, 40, 360);
    } else {
        Ellipse(cr, 540, 372, 50, 18);
        FillOutlined(cr, Lighter(wall, 0.2), 2);
    }
    Save(c, path);
}

void Flower(cairo_t* cr, double x, double y, Rgb petal) {
    for (int i = 0; i < 5; ++i) {
        // Five petals spaced 72 degrees apart on a circle of radius 5 around the honey centre.
        double a = i * 2 * M_PI / 5;
        Ellipse(cr, x + 5 * std::cos(a), y + 5 * std::sin(a), 4, 4);
    }
    FillFlat(cr, petal);
    Ellipse(cr, x, y, 2.5, 2.5);
    FillFlat(cr, pal::honey);
}

void Garden(const char* path, Rgb grass, bool furnished) {
    Canvas c = NewCanvas(640, 480);
    cairo_t* cr = c.cr;
    // The sky runs to 300, and the lawn gradient below covers the rest, so every pixel is opaque
    // for the JPEG.
    VerticalGradient(cr, 0, 300, Hex(0x9fd0f2), Hex(0xf1f8fc));
    Ellipse(cr, 560, 70, 34, 34);
    FillFlat(cr, pal::lemon);
    Gloss(cr, 560, 70, 60, 60, 0.5);
    Cloud(cr, 130, 80, 40);
    Cloud(cr, 380, 50, 30);
    // Far hills, then the lawn.
    cairo_move_to(cr, 0, 270);
    cairo_curve_to(cr, 150, 210, 260, 240, 360, 260);
    cairo_curve_to(cr, 460, 220, 560, 230, 640, 255);
    cairo_line_to(cr, 640, 480);
    cairo_line_to(cr, 0, 480);
    cairo_close_path(cr);
    FillFlat(cr, Mix(grass, pal::sky, 0.35));
    VerticalGradient(cr, 300, 480, Lighter(grass, 0.3), grass);
    cairo_move_to(cr, 0, 300);
    cairo_line_to(cr, 640, 300);
    StrokeFlat(cr, Outline(grass), 1, 0.3);
    if (furnished) {
        // A tree, a fence and flower beds.
        RoundRect(cr, 52, 150, 26, 170, 8);
        FillOutlined(cr, pal::bark, 2);
        Ellipse(cr, 65, 130, 70, 60);
        Ellipse(cr, 30, 165, 40, 32);
        Ellipse(cr, 105, 165, 42, 34);
        FillOutlined(cr, pal::leaf, 2.5);
        for (int i = 0; i < 9; ++i) {
            // The blossom positions come from fixed modular arithmetic, so every run draws them in
            // the same places.
            Ellipse(cr, 40 + (i * 29) % 70, 110 + (i * 17) % 70, 4, 4);
        }
        FillFlat(cr, pal::blush);
        for (int i = 0; i < 16; ++i) {
            // Sixteen pickets 30 units apart starting at x=170. The rails run past the right edge
            // of the canvas.
            double x = 170 + i * 30;
            cairo_move_to(cr, x, 300);
            cairo_line_to(cr, x, 262);
            cairo_line_to(cr, x + 8, 254);
            cairo_line_to(cr, x + 16, 262);
            cairo_line_to(cr, x + 16, 300);
            cairo_close_path(cr);
        }
        FillOutlined(cr, pal::milk, 1.5);
        cairo_rectangle(cr, 165, 270, 480, 7);
        cairo_rectangle(cr, 165, 288, 480, 7);
        FillOutlined(cr, pal::milk, 1.2);
        const Rgb petals[4] = {pal::rose, pal::lemon, pal::lilac, pal::white};
        for (int i = 0; i < 34; ++i) {
            // Scattered by fixed multipliers modulo the lawn's width and height. For example, i=1
            // gives (109, 371).
            double x = 12 + (i * 97) % 620, y = 318 + (i * 53) % 150;
            Flower(cr, x, y, petals[i % 4]);
        }
    } else {
        for (int i = 0; i < 40; ++i) {
            // Each tuft is two short strokes leaning towards each other, and all forty are stroked
            // at once.
            double x = 8 + (i * 67) % 630, y = 312 + (i * 41) % 160;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + 3, y - 8);
            cairo_move_to(cr, x + 6, y);
            cairo_line_to(cr, x + 4, y - 7);
        }
        StrokeFlat(cr, Outline(grass), 1.3, 0.45);
        for (int i = 0; i < 6; ++i) {
            Flower(cr, 40 + i * 110, 340 + (i * 37) % 90, pal::white);
        }
    }
    Save(c, path);
}

} // namespace

void DrawBackgrounds() {
    // The ".jpg" extension makes Save encode each background as JPEG below the picture root.
    Room("bg/bg01.jpg", pal::peach, pal::wood, true);
    Room("bg/bg02.jpg", Hex(0xe9e3d3), Hex(0xd8bf9f), false);
    Room("bg/bg03.jpg", Hex(0xdde6ee), Hex(0xd8bf9f), false);
    Garden("bg/bg04.jpg", pal::leaf, true);
    Garden("bg/bg05.jpg", Hex(0xb5dbad), false);
    Garden("bg/bg06.jpg", Hex(0xaed6b8), false);
}

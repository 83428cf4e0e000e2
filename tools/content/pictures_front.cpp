// The title picture, the slot panel with its row highlight, and the speech balloons.
#include "draw.h"
#include "output.h"
#include "pictures.h"

#include <cmath>

namespace {

void Cloud(cairo_t* cr, double x, double y, double size, double alpha) {
    const double lobes[5][3] = {
        {0, 0, 1}, {0.9, 0.15, 0.75}, {-0.9, 0.2, 0.7}, {0.4, -0.45, 0.8}, {-0.4, -0.35, 0.7}};
    for (const auto& lobe : lobes) {
        Ellipse(cr, x + lobe[0] * size, y + lobe[1] * size, lobe[2] * size, lobe[2] * size * 0.8);
    }
    FillFlat(cr, pal::white, alpha);
}

// The title: a pale sky with the game's name and the three creatures on a hill; the two menu
// items are written in its lower right corner.
void Title() {
    Canvas c = NewCanvas(640, 480);
    cairo_t* cr = c.cr;
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 480);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.78, 0.88, 0.99);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.99, 0.93, 0.95);
    cairo_pattern_add_color_stop_rgb(sky, 1, 1.0, 0.97, 0.9);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    Cloud(cr, 90, 70, 40, 0.85);
    Cloud(cr, 560, 110, 34, 0.8);
    Cloud(cr, 470, 40, 22, 0.7);
    // A soft hill for the creatures to sit on.
    cairo_move_to(cr, 0, 400);
    cairo_curve_to(cr, 160, 350, 420, 340, 640, 390);
    cairo_line_to(cr, 640, 480);
    cairo_line_to(cr, 0, 480);
    cairo_close_path(cr);
    FillFlat(cr, Lighter(pal::leaf, 0.45));
    for (int i = 0; i < 18; ++i) {
        double x = 20 + i * 35.5 + (i % 3) * 7, y = 420 + (i * 37 % 50);
        Star(cr, x, y, 5, 2.2, i * 0.3);
        FillFlat(cr, i % 2 ? pal::pink : pal::lemon);
    }
    // A plate under the menu items keeps them readable.
    RoundRect(cr, 405, 362, 233, 80, 14);
    FillFlat(cr, pal::white, 0.7);
    RoundRect(cr, 405, 362, 233, 80, 14);
    StrokeFlat(cr, pal::pink, 2);

    TextOutlined(cr, Label("title_logo"), 320, 150, 76, pal::rose, pal::white, 10, Align::Centre);
    TextOutlined(cr, Label("title_logo"), 320, 150, 76, Lighter(pal::rose, 0.15),
                 Outline(pal::rose), 2.5, Align::Centre);
    Text(cr, Label("title_tagline"), 320, 190, 20, Outline(pal::lilac), Align::Centre, true);
    const double hearts[5][2] = {{70, 200}, {575, 190}, {150, 250}, {500, 245}, {320, 230}};
    for (const auto& heart : hearts) {
        Heart(cr, heart[0], heart[1], 7);
        FillFlat(cr, pal::blush, 0.8);
    }
    DrawTitleCreatures(cr);
    Save(c, "others/title.png");
}

// The slot list: six rows of 80 pixels, each a dark plate for the white row text.
void SlotPanel() {
    Canvas c = NewCanvas(640, 480);
    cairo_t* cr = c.cr;
    for (int row = 0; row < 6; ++row) {
        double y = 80 * row;
        RoundRect(cr, 4, y + 5, 632, 70, 14);
        SetColour(cr, Hex(0x4a3f6b), 0.82);
        cairo_fill_preserve(cr);
        StrokeFlat(cr, pal::lavender, 2);
        RoundRect(cr, 540, y + 16, 88, 48, 10);
        FillFlat(cr, pal::white, 0.85);
        Star(cr, 24, y + 60, 5, 2.2, 0);
        FillFlat(cr, pal::lemon, 0.9);
    }
    Save(c, "others/save.png");

    Canvas bar = NewCanvas(640, 80);
    RoundRect(bar.cr, 2, 3, 636, 74, 14);
    SetColour(bar.cr, pal::pink, 0.35);
    cairo_fill_preserve(bar.cr);
    StrokeFlat(bar.cr, pal::lemon, 4);
    Save(bar, "others/save_640_80.png");
}

enum class BalloonShape { Round, Think, Shout };

// A balloon is drawn with its top-left 10 pixels left of and 15 above the text, whose five
// rows take 90 pixels; its tail points down at the speaker from the lower left.
void Balloon(const char* path, int w, BalloonShape shape) {
    const int bodyH = 112;
    Canvas c = NewCanvas(w, bodyH + 24);
    cairo_t* cr = c.cr;
    Rgb fill = pal::milk;
    if (shape == BalloonShape::Round) {
        // Body and tail are one outline, so no stroke crosses the tail's root.
        const double x0 = 2, y0 = 2, x1 = w - 2, y1 = bodyH, r = 26;
        cairo_new_sub_path(cr);
        cairo_arc(cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
        cairo_arc(cr, x1 - r, y1 - r, r, 0, M_PI / 2);
        cairo_line_to(cr, 64, y1);
        cairo_line_to(cr, 30, y1 + 20);
        cairo_line_to(cr, 36, y1);
        cairo_arc(cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        FillOutlined(cr, fill, 2.5);
    } else if (shape == BalloonShape::Think) {
        int bumps = w / 34;
        for (int i = 0; i < bumps; ++i) {
            double x = 20 + (w - 40) * i / (bumps - 1.0);
            Ellipse(cr, x, 18, 20, 16);
            Ellipse(cr, x, bodyH - 18, 20, 16);
        }
        Ellipse(cr, 18, bodyH / 2.0, 16, 34);
        Ellipse(cr, w - 18, bodyH / 2.0, 16, 34);
        FillOutlined(cr, fill, 2.5);
        RoundRect(cr, 12, 10, w - 24, bodyH - 20, 18);
        FillFlat(cr, fill);
        Ellipse(cr, 30, bodyH + 6, 7, 6);
        Ellipse(cr, 20, bodyH + 17, 4, 3.5);
        FillOutlined(cr, fill, 2);
    } else {
        int spikes = w / 22;
        cairo_move_to(cr, 14, 14);
        for (int i = 0; i <= spikes; ++i) {
            cairo_line_to(cr, 14 + (w - 28) * i / double(spikes), i % 2 ? 2 : 12);
        }
        for (int i = 0; i <= 5; ++i) {
            cairo_line_to(cr, i % 2 ? w - 2 : w - 12, 14 + (bodyH - 28) * i / 5.0);
        }
        for (int i = spikes; i >= 0; --i) {
            double x = 14 + (w - 28) * i / double(spikes);
            if (i == 2) {
                cairo_line_to(cr, 28, bodyH + 22);
            }
            cairo_line_to(cr, x, i % 2 ? bodyH - 2 : bodyH - 12);
        }
        for (int i = 5; i >= 0; --i) {
            cairo_line_to(cr, i % 2 ? 2 : 12, 14 + (bodyH - 28) * i / 5.0);
        }
        cairo_close_path(cr);
        FillOutlined(cr, Lighter(pal::lemon, 0.6), 2.5);
    }
    // The round balloon's sheen lies along its top edge, between the outline and the first
    // text row (which starts 15 down); the bumpy and spiky edges of the others leave no room
    // for one.
    if (shape == BalloonShape::Round) {
        Gloss(cr, w * 0.3, 8.5, w * 0.2, 3.5, 0.9);
    }
    Save(c, path);
}

// Plates that scenes put on a layer behind texts the program writes over the stage: the dark
// one behind white text (the launch notice), the light one behind dark text.
void Plates() {
    for (int dark = 0; dark < 2; ++dark) {
        Canvas c = NewCanvas(480, 170);
        RoundRect(c.cr, 2, 2, 476, 166, 18);
        SetColour(c.cr, dark ? Hex(0x3c3150) : pal::milk, dark ? 0.62 : 0.8);
        cairo_fill_preserve(c.cr);
        StrokeFlat(c.cr, dark ? pal::lavender : pal::pink, 2, 0.9);
        Save(c, dark ? "ch/common/plate_dark.png" : "ch/common/plate_light.png");
    }
}

} // namespace

void DrawFrontPictures() {
    Plates();
    Title();
    SlotPanel();
    Balloon("ba/ba_normal.png", 320, BalloonShape::Round);
    Balloon("ba/ba_small.png", 230, BalloonShape::Round);
    // The host's balloon in a visit starts at x 415 and must end inside the window.
    Balloon("ba/ba_visit.png", 216, BalloonShape::Round);
    Balloon("ba/ba_wide.png", 420, BalloonShape::Round);
    Balloon("ba/ba_think.png", 320, BalloonShape::Think);
    Balloon("ba/ba_shout.png", 320, BalloonShape::Shout);
}

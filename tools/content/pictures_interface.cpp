#include "draw.h"
#include "output.h"
#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <string>

void Chip(cairo_t* cr, double x, double y, double w, double h, Rgb fill) {
    RoundRect(cr, x, y, w, h, std::min(8.0, h / 2.5));
    FillShaded(cr, fill, x + w / 2, y + h / 2, std::max(w, h) * 0.6, 1.5);
    Gloss(cr, x + w * 0.35, y + h * 0.3, w * 0.3, h * 0.22, 0.55);
}

namespace {

// A window frame with a soft drop shadow, as the panels and the question window use.
void Window(cairo_t* cr, double x, double y, double w, double h, Rgb fill, double radius) {
    RoundRect(cr, x + 3, y + 4, w, h, radius);
    FillFlat(cr, pal::ink, 0.5);
    RoundRect(cr, x, y, w, h, radius);
    FillOutlined(cr, fill, 3);
    RoundRect(cr, x + 5, y + 5, w - 10, h - 10, radius - 3);
    StrokeFlat(cr, Lighter(pal::lilac, 0.3), 1.5, 0.9);
}

// A highlight drawn over a tile: a pale glow with a rose rim, see-through in its middle.
void Highlight(const char* path, int w, int h) {
    Canvas c = NewCanvas(w, h);
    RoundRect(c.cr, 1.5, 1.5, w - 3, h - 3, std::min(8.0, h / 2.5));
    SetColour(c.cr, pal::white, 0.42);
    cairo_fill_preserve(c.cr);
    StrokeFlat(c.cr, pal::rose, 3);
    RoundRect(c.cr, 4, 4, w - 8, h - 8, std::min(6.0, h / 3.0));
    StrokeFlat(c.cr, pal::white, 1.5, 0.9);
    Save(c, path);
}

// An opaque highlight for the BMP pictures, which cannot be see-through.
void SolidHighlight(const char* path, int w, int h) {
    Canvas c = NewCanvas(w, h);
    Chip(c.cr, 1.5, 1.5, w - 3, h - 3, pal::pink);
    RoundRect(c.cr, 1.5, 1.5, w - 3, h - 3, std::min(8.0, h / 2.5));
    StrokeFlat(c.cr, pal::rose, 2.5);
    Save(c, path);
}

void CommandPanel() {
    Canvas c = NewCanvas(640, 480);
    cairo_t* cr = c.cr;
    Window(cr, 1.5, 1.5, 157, 476, pal::cream, 12);
    // Status block: name and level, then health, points and marks.
    RoundRect(cr, 5, 7, 150, 97, 8);
    FillOutlined(cr, Lighter(pal::lemon, 0.35), 1.5);
    cairo_move_to(cr, 10, 43);
    cairo_line_to(cr, 150, 43);
    StrokeFlat(cr, pal::honey, 1.5, 0.8);
    // Free commands: two columns of five tiles and the page button.
    for (int col = 0; col < 2; ++col) {
        for (int row = 0; row < 5; ++row) {
            Rgb tone = (row + col) % 2 ? pal::mint : Lighter(pal::mint, 0.45);
            Chip(cr, 6 + 60 * col, 115 + 30 * row, 58, 28, tone);
        }
    }
    Chip(cr, 126, 115, 28, 148, pal::sky);
    // Point commands: four wide tiles and their page button. The tiles stay plain: the
    // longest labels (nine characters) run to their right end.
    for (int row = 0; row < 4; ++row)
        Chip(cr, 6, 277 + 30 * row, 118, 28, row % 2 ? pal::peach : Lighter(pal::peach, 0.45));
    Chip(cr, 126, 277, 28, 118, pal::pink);
    // Special tiles: going out and sleeping.
    Chip(cr, 6, 409, 148, 28, pal::lavender);
    Chip(cr, 6, 439, 148, 28, Lighter(pal::lavender, 0.4));
    // Small dots in the gaps between the groups.
    for (int i = 0; i < 5; ++i) {
        Ellipse(cr, 40 + i * 20, 108.5, 1.6, 1.6);
        Ellipse(cr, 40 + i * 20, 270, 1.6, 1.6);
        Ellipse(cr, 40 + i * 20, 402, 1.6, 1.6);
        FillFlat(cr, pal::lilac);
    }
    Save(c, "co/co_all.bmp");
}

void SidePanel() {
    Canvas c = NewCanvas(640, 480);
    cairo_t* cr = c.cr;
    Window(cr, 164, 363, 452, 114, pal::cream, 12);
    cairo_move_to(cr, 566, 370);
    cairo_line_to(cr, 566, 470);
    StrokeFlat(cr, pal::lilac, 1.5, 0.8);
    Chip(cr, 571, 371, 38, 48, pal::lavender);
    Chip(cr, 571, 421, 38, 48, pal::lavender);
    Save(c, "co/de_all.bmp");
}

// Small pictures drawn on the four circle buttons, above their captions.
void ButtonIcon(cairo_t* cr, int button, double cx, double cy) {
    switch (button) {
    case 0: // the blackboard
        RoundRect(cr, cx - 8, cy - 5, 16, 11, 2);
        FillOutlined(cr, pal::slate, 1.2);
        break;
    case 1: // a footprint
        Ellipse(cr, cx, cy + 1, 4.5, 5.5);
        for (int i = -1; i <= 1; ++i) {
            Ellipse(cr, cx + i * 4.5, cy - 6, 1.8, 1.8);
        }
        FillFlat(cr, pal::white, 0.95);
        break;
    case 2: // a heart for friends
        Heart(cr, cx, cy - 1, 6);
        FillFlat(cr, pal::white, 0.95);
        break;
    default: // the swap between the views
        Star(cr, cx, cy, 7, 3, 0);
        FillFlat(cr, pal::white, 0.95);
        break;
    }
}

void CircleButtons() {
    Canvas all = NewCanvas(300, 90);
    for (int i = 0; i < 4; ++i) {
        DrawCircleButton(all.cr, i, 47 + 70 * i, 43);
    }
    Save(all, "bu/btn_cir_all.png");
    for (int i = 1; i <= 4; ++i) {
        Canvas c = NewCanvas(60, 60);
        Ellipse(c.cr, 30, 30, 27, 27);
        SetColour(c.cr, pal::white, 0.3);
        cairo_fill_preserve(c.cr);
        StrokeFlat(c.cr, pal::lemon, 4);
        Ellipse(c.cr, 30, 30, 29, 29);
        StrokeFlat(c.cr, pal::white, 1.5, 0.9);
        std::string path = "bu/btn_cir_" + std::to_string(i) + ".png";
        Save(c, path);
    }
}

void MenuPictures() {
    Canvas menu = NewCanvas(400, 300);
    Window(menu.cr, 2, 2, 394, 294, pal::lavender, 16);
    for (int i = 1; i < 5; ++i) {
        cairo_move_to(menu.cr, 30, 60.0 * i);
        cairo_line_to(menu.cr, 370, 60.0 * i);
        StrokeFlat(menu.cr, pal::lilac, 1.2, 0.8);
    }
    Save(menu, "others/menu3.bmp");
    SolidHighlight("others/menu400_50.bmp", 400, 50);

    // The question window sits behind the question text at (210, 220) and the two answers.
    Canvas question = NewCanvas(640, 480);
    Window(question.cr, 196, 203, 252, 98, pal::cream, 12);
    Chip(question.cr, 210, 262, 107, 27, Lighter(pal::lemon, 0.3));
    Chip(question.cr, 324, 262, 107, 27, Lighter(pal::sky, 0.3));
    Save(question, "others/wi_question.bmp");
    SolidHighlight("others/wi110_30.bmp", 110, 30);
}

void Marks() {
    Canvas arrow = NewCanvas(14, 20);
    cairo_t* cr = arrow.cr;
    cairo_move_to(cr, 4, 1.5);
    cairo_line_to(cr, 10, 1.5);
    cairo_line_to(cr, 10, 9);
    cairo_line_to(cr, 13, 9);
    cairo_line_to(cr, 7, 18.5);
    cairo_line_to(cr, 1, 9);
    cairo_line_to(cr, 4, 9);
    cairo_close_path(cr);
    FillOutlined(cr, pal::rose, 1.4);
    Save(arrow, "others/ya.png");

    for (int up = 0; up < 2; ++up) {
        Canvas mark = NewCanvas(10, 12);
        double tip = up ? 0.5 : 11.5, base = up ? 10.5 : 1.5;
        cairo_move_to(mark.cr, 5, tip);
        cairo_line_to(mark.cr, 10, base);
        cairo_line_to(mark.cr, 0, base);
        cairo_close_path(mark.cr);
        FillFlat(mark.cr, up ? Hex(0xf0607f) : Hex(0x5f93d6));
        Save(mark, up ? "others/ic2.bmp" : "others/ic3.bmp");
    }
}

// The pointing hand; its fingertip is the picture point (15, 15), where the pointer is.
void FingerCursor() {
    Canvas c = NewCanvas(44, 44);
    cairo_t* cr = c.cr;
    cairo_translate(cr, 15, 15);
    cairo_rotate(cr, -0.55);
    // Drawn with the finger pointing straight up from the fist, then turned up and left.
    RoundRect(cr, -4.5, -0.5, 9, 22, 4.5);
    FillOutlined(cr, pal::milk, 1.8);
    Ellipse(cr, -7, 23, 5, 4);
    FillOutlined(cr, pal::milk, 1.8);
    RoundRect(cr, -6, 13, 21, 18, 7);
    FillOutlined(cr, pal::milk, 1.8);
    RoundRect(cr, -3, -0.5, 6, 15, 3);
    FillFlat(cr, pal::milk);
    for (int knuckle = 0; knuckle < 2; ++knuckle) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 6 + knuckle * 5, 15.5, 2.5, M_PI, 2 * M_PI);
    }
    StrokeFlat(cr, Outline(pal::milk), 1.2);
    Ellipse(cr, 0, 2.5, 2.2, 1.6);
    FillFlat(cr, pal::pink);
    Save(c, "others/crsl_yubi.png");
}

// The point-command pointer: a little wand whose star is at the pointer.
void WandCursor() {
    Canvas c = NewCanvas(44, 44);
    cairo_t* cr = c.cr;
    cairo_move_to(cr, 18, 18);
    cairo_line_to(cr, 38, 38);
    StrokeFlat(cr, Outline(pal::lilac), 6);
    cairo_move_to(cr, 18, 18);
    cairo_line_to(cr, 38, 38);
    StrokeFlat(cr, pal::lavender, 3.5);
    Star(cr, 15, 15, 11, 5, 0.1);
    FillOutlined(cr, pal::lemon, 1.8);
    Gloss(cr, 13, 12, 4, 3, 0.8);
    Save(c, "others/crsl_ex.png");
}

void PlainBacks() {
    Canvas black = NewCanvas(640, 480);
    SetColour(black.cr, Hex(0x0c0a14));
    cairo_paint(black.cr);
    Save(black, "others/black_back.png");
    Canvas white = NewCanvas(640, 480);
    SetColour(white.cr, pal::white);
    cairo_paint(white.cr);
    Save(white, "others/white_back.png");
}

} // namespace

void DrawCircleButton(cairo_t* cr, int button, double cx, double cy) {
    const Rgb tones[4] = {pal::rose, Mix(pal::leaf, pal::ink, 0.15), pal::azure, pal::lilac};
    Ellipse(cr, cx + 2, cy + 3, 29, 29);
    FillFlat(cr, pal::ink, 0.35);
    Ellipse(cr, cx, cy, 28, 28);
    FillShaded(cr, tones[button], cx, cy, 28, 2.5);
    Ellipse(cr, cx, cy, 23, 23);
    StrokeFlat(cr, pal::white, 1.2, 0.6);
    Gloss(cr, cx - 8, cy - 12, 12, 7, 0.6);
    ButtonIcon(cr, button, cx, cy - 19);
}

void DrawInterfacePictures() {
    PlainBacks();
    CommandPanel();
    Highlight("co/50_30.png", 50, 30);
    Highlight("co/60_30.png", 60, 30);
    Highlight("co/120_30.png", 120, 30);
    Highlight("co/30_150.png", 30, 150);
    Highlight("co/30_120.png", 30, 120);
    Highlight("co/150_30.png", 150, 30);
    CircleButtons();
    SidePanel();
    SolidHighlight("co/win_40_50_b.bmp", 40, 50);
    Marks();
    MenuPictures();
    FingerCursor();
    WandCursor();
}

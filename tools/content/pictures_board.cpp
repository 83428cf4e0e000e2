// The blackboard and its overlays. The program hit-tests the board's buttons and the picker's
// cells at fixed places, so every button and cell is drawn exactly inside its rectangle.
#include "draw.h"
#include "output.h"
#include "pictures.h"

#include <cmath>
#include <string>

namespace {

const Rgb kChalk = Hex(0xe6e6f2);
const int kBoardW = 256, kBoardH = 230;

// A rectangle [x, x + w) x [y, y + h) in picture pixels.
struct Box {
    double x, y, w, h;
};

// Button rectangles relative to the board's top-left corner, where the program tests them.
const Box kPrevious = {83, 176, 20, 22};
const Box kNext = {151, 176, 20, 22};
const Box kErase = {13, 174, 66, 25};
const Box kWrite = {85, 200, 82, 24};
const Box kDate = {218, 55, 27, 140};

void ChalkLine(cairo_t* cr, double x0, double y0, double x1, double y1, double width,
               double alpha) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    StrokeFlat(cr, kChalk, width, alpha);
}

void Arrow(cairo_t* cr, const Box& box, bool left) {
    double cx = box.x + box.w / 2, cy = box.y + box.h / 2, d = left ? -1 : 1;
    cairo_move_to(cr, cx + d * 6, cy);
    cairo_line_to(cr, cx - d * 5, cy - 7);
    cairo_line_to(cr, cx - d * 5, cy + 7);
    cairo_close_path(cr);
    SetColour(cr, pal::lemon);
    cairo_fill_preserve(cr);
    StrokeFlat(cr, kChalk, 1.2);
}

// The slate with its buttons, shared by both boards; only the frame differs.
void Slate(cairo_t* cr, Rgb frame) {
    RoundRect(cr, 3, 4, kBoardW - 4, kBoardH - 4, 10);
    FillFlat(cr, pal::ink, 0.4);
    RoundRect(cr, 1, 1, kBoardW - 4, kBoardH - 4, 10);
    FillShaded(cr, frame, kBoardW / 2.0, kBoardH / 2.0, kBoardW * 0.7, 2);
    cairo_rectangle(cr, 8, 8, kBoardW - 16, kBoardH - 18);
    cairo_pattern_t* slate = cairo_pattern_create_linear(0, 8, 0, kBoardH - 10);
    cairo_pattern_add_color_stop_rgb(slate, 0, 0.27, 0.41, 0.37);
    cairo_pattern_add_color_stop_rgb(slate, 1, 0.2, 0.33, 0.3);
    cairo_set_source(cr, slate);
    cairo_fill(cr);
    cairo_pattern_destroy(slate);
    // Faint smudges of old chalk.
    Gloss(cr, 70, 40, 40, 10, 0.06);
    Gloss(cr, 170, 150, 50, 12, 0.05);

    Text(cr, Label("board_title"), 18, 32, 15, kChalk);
    for (int i = 0; i < 5; ++i) {
        double y = 96 + 19 * i;
        ChalkLine(cr, 44, y, 208, y, 1, 0.25);
    }
    // The date column: month, day and weekday are written into it by the program.
    RoundRect(cr, kDate.x - 1, kDate.y - 1, kDate.w + 2, kDate.h + 2, 5);
    SetColour(cr, Hex(0x2f4a43));
    cairo_fill_preserve(cr);
    StrokeFlat(cr, kChalk, 1.2, 0.7);
    Text(cr, Label("board_month"), 232, 84, 10, kChalk, Align::Centre);
    Text(cr, Label("board_day"), 232, 114, 10, kChalk, Align::Centre);
    RoundRect(cr, 223, 160, 17, 15, 2);
    StrokeFlat(cr, pal::lemon, 1.2);
    ChalkLine(cr, 223, 165, 240, 165, 1.2, 1);
    ChalkLine(cr, 228, 158, 228, 162, 1.2, 1);
    ChalkLine(cr, 235, 158, 235, 162, 1.2, 1);

    // The eraser: felt below, wood above, its word on the wood.
    RoundRect(cr, kErase.x + 1, kErase.y + 13, kErase.w - 2, kErase.h - 14, 3);
    FillOutlined(cr, Hex(0x9aa0b4), 1.2);
    RoundRect(cr, kErase.x + 1, kErase.y + 1, kErase.w - 2, kErase.h - 11, 3);
    FillOutlined(cr, pal::wood, 1.2);
    Text(cr, Label("board_erase"), kErase.x + kErase.w / 2, kErase.y + 11, 10, pal::ink,
         Align::Centre, true);

    Arrow(cr, kPrevious, true);
    Arrow(cr, kNext, false);

    // The write button: a chalk-framed tag with a stick of chalk.
    RoundRect(cr, kWrite.x + 1, kWrite.y + 1, kWrite.w - 2, kWrite.h - 2, 6);
    FillOutlined(cr, pal::pink, 1.5);
    Gloss(cr, kWrite.x + 25, kWrite.y + 7, 20, 5, 0.6);
    Text(cr, Label("board_write"), kWrite.x + kWrite.w / 2 + 6, kWrite.y + 17, 13, pal::ink,
         Align::Centre, true);
    RoundRect(cr, kWrite.x + 8, kWrite.y + 8, 14, 7, 2);
    FillOutlined(cr, pal::white, 1);
}

// Kind 0 holds its board in its paws: a plain wooden frame with two handles.
void HeldBoard() {
    Canvas c = NewCanvas(kBoardW, kBoardH);
    Slate(c.cr, pal::wood);
    for (int side = 0; side < 2; ++side) {
        double x = side ? 196 : 40;
        RoundRect(c.cr, x, -1, 20, 7, 3);
        FillOutlined(c.cr, pal::bark, 1.2);
    }
    Save(c, "ch/common/black_borad1.png");
}

// Kinds 1 and 2 stand their board beside them on a little easel.
void StandingBoard() {
    Canvas c = NewCanvas(kBoardW, kBoardH + 46);
    cairo_t* cr = c.cr;
    for (int side = 0; side < 2; ++side) {
        double x = side ? 206 : 38;
        cairo_move_to(cr, x + 6, kBoardH - 10);
        cairo_line_to(cr, x + (side ? 16 : -4), kBoardH + 42);
        StrokeFlat(cr, Outline(pal::peach), 9);
        cairo_move_to(cr, x + 6, kBoardH - 10);
        cairo_line_to(cr, x + (side ? 16 : -4), kBoardH + 42);
        StrokeFlat(cr, pal::peach, 6);
    }
    Slate(cr, pal::pink);
    Save(c, "ch/common/black_borad2.png");
}

// A picker picture: a title band over rows of six 40-pixel cells starting 30 pixels down.
void Picker(const std::string& path, const std::string& title, int cells, Rgb tone,
            const std::string& unit) {
    int rows = (cells + 5) / 6;
    Canvas c = NewCanvas(240, 30 + 40 * rows + 6);
    cairo_t* cr = c.cr;
    RoundRect(cr, 1, 1, 238, c.height - 2, 10);
    FillOutlined(cr, pal::cream, 2);
    RoundRect(cr, 6, 5, 228, 21, 8);
    FillFlat(cr, Lighter(tone, 0.2));
    Text(cr, title, 120, 21, 15, pal::ink, Align::Centre, true);
    for (int i = 0; i < cells; ++i) {
        double x = 40 * (i % 6), y = 30 + 40 * (i / 6);
        Rgb face = (i / 6) % 2 ? Lighter(tone, 0.55) : Lighter(tone, 0.3);
        RoundRect(cr, x + 3, y + 3, 34, 34, 8);
        FillShaded(cr, face, x + 20, y + 20, 22, 1.2);
        std::string number = std::to_string(i + 1);
        Text(cr, number, x + 20, y + 25, unit.empty() ? 16 : 14, pal::ink, Align::Centre, true);
        if (!unit.empty()) {
            Text(cr, unit, x + 20, y + 35, 8, Outline(tone), Align::Centre);
        }
    }
    Save(c, path);
}

void NoteEntryStrip() {
    Canvas c = NewCanvas(600, 30);
    RoundRect(c.cr, 1, 1, 598, 28, 6);
    FillOutlined(c.cr, pal::white, 2);
    RoundRect(c.cr, 3.5, 3.5, 593, 23, 4);
    StrokeFlat(c.cr, pal::lavender, 1.5);
    Save(c, "others/string_if.png");
}

} // namespace

void DrawBoardPictures() {
    HeldBoard();
    StandingBoard();
    Picker("others/month.png", Label("month_title"), 12, pal::sky, Label("month_unit"));
    for (int days = 28; days <= 31; ++days) {
        Picker("others/day_" + std::to_string(days) + ".png", Label("day_title"), days, pal::pink,
               "");
    }
    NoteEntryStrip();
}

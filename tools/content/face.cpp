/*
 * Draws cartoon faces, one composition per mood, all sized by a unit u: the eyes sit at cx ± u on
 * the line cy and the mouth point at cy + 0.5u. DrawFace chooses, for each mood, which feature
 * helpers to call and where. Each helper builds its path and paints it at once, so features land
 * in call order and later ones cover earlier ones. kMoods pairs moods with short names.
 */
#include "face.h"

#include <cmath>

// Pairs eleven of the moods with short names, in this order.
const MoodName kMoods[11] = {
    {Mood::Default, "defo"},      {Mood::Happy, "happy"},   {Mood::Laugh, "laugh"},
    {Mood::Angry, "angry"},       {Mood::Sad, "sad"},       {Mood::Cry, "cry"},
    {Mood::Surprise, "surprise"}, {Mood::Sleepy, "sleepy"}, {Mood::Sleep, "sleep"},
    {Mood::Blush, "blush"},       {Mood::Eat, "eat"},
};

namespace {

// One dark shade for pupils, eye lines, brows and mouth strokes.
const Rgb kEye = Hex(0x4a3848);

// A pupil of 0.2u × 0.28u times scale, with a white highlight up and to the left. The highlight's
// sideways offset ignores scale. With u = 10 and scale 1, the pupil is 2 × 2.8 and the highlight
// sits at (x − 0.6, y − 1).
void DotEye(cairo_t* cr, double x, double y, double u, double scale) {
    Ellipse(cr, x, y, 0.2 * u * scale, 0.28 * u * scale);
    FillFlat(cr, kEye);
    Ellipse(cr, x - 0.06 * u, y - 0.1 * u * scale, 0.08 * u * scale, 0.09 * u * scale);
    FillFlat(cr, pal::white);
}

// An arc eye: up = true draws a smiling ^ shape, false a sleeping ︶ shape.
void ArcEye(cairo_t* cr, double x, double y, double u, bool up) {
    // With y pointing down, the up arc runs from 1.1π to 1.9π, the top of a circle centred r/2
    // below, which gives ^. The down arc runs backwards from 0.9π to 0.1π over the bottom of a
    // circle centred r/2 above.
    double r = 0.22 * u;
    cairo_new_sub_path(cr);
    if (up) {
        cairo_arc(cr, x, y + r * 0.5, r, M_PI * 1.1, M_PI * 1.9);
    } else {
        cairo_arc_negative(cr, x, y - r * 0.5, r, M_PI * 0.9, M_PI * 0.1);
    }
    StrokeFlat(cr, kEye, 0.1 * u);
}

// A > or < eye, squeezed shut.
void ChevronEye(cairo_t* cr, double x, double y, double u, double side) {
    // side = 1 gives the points (x − r, y − r), (x + r, y), (x − r, y + r), a > shape. DrawFace
    // passes 1 for the left eye and −1 for the right, so both point inwards.
    double r = 0.2 * u;
    cairo_move_to(cr, x - side * r, y - r);
    cairo_line_to(cr, x + side * r, y);
    cairo_line_to(cr, x - side * r, y + r);
    StrokeFlat(cr, kEye, 0.1 * u);
}

// The ends sit at y ∓ tilt × 0.1u. In Angry, the left brow's tilt of 1.5 lowers its inner end,
// which with the mirrored right brow makes a frown; Sad's signs raise the inner ends.
void Brow(cairo_t* cr, double x, double y, double u, double tilt) {
    cairo_move_to(cr, x - 0.2 * u, y - tilt * 0.1 * u);
    cairo_line_to(cr, x + 0.2 * u, y + tilt * 0.1 * u);
    StrokeFlat(cr, kEye, 0.07 * u);
}

// The cheeks sit 1.45u out from the centre and 0.38u below the eyes, with alpha setting how strong
// they are. lines adds three slanted hatch strokes on each cheek.
void Cheeks(cairo_t* cr, double cx, double cy, double u, double alpha, bool lines) {
    for (int side = -1; side <= 1; side += 2) {
        double x = cx + side * 1.45 * u, y = cy + 0.38 * u;
        Ellipse(cr, x, y, 0.32 * u, 0.18 * u);
        FillFlat(cr, pal::blush, alpha);
        if (lines) {
            for (int i = -1; i <= 1; ++i) {
                cairo_move_to(cr, x + i * 0.12 * u + 0.05 * u, y - 0.1 * u);
                cairo_line_to(cr, x + i * 0.12 * u - 0.05 * u, y + 0.1 * u);
            }
            StrokeFlat(cr, pal::rose, 0.04 * u);
        }
    }
}

// The little "ω" mouth of a calm face.
void CatMouth(cairo_t* cr, double x, double y, double u) {
    cairo_new_sub_path(cr);
    // Each arc runs backwards from π to 0 through π/2, the lower half. The first ends at x, where
    // the second begins, so the two join into an ω.
    cairo_arc_negative(cr, x - 0.11 * u, y, 0.11 * u, M_PI, 0);
    cairo_arc_negative(cr, x + 0.11 * u, y, 0.11 * u, M_PI, 0);
    StrokeFlat(cr, kEye, 0.06 * u);
}

// An open mouth: a D shape with a tongue, wide and deep by the mood.
void OpenMouth(cairo_t* cr, double x, double y, double u, double w, double h) {
    // With both control points at y + 1.3hu, the bottom reaches y + 0.975hu at the middle; for h =
    // 0.28 and u = 10 that is 2.73. Clipping to the mouth keeps the tongue inside it. The clip
    // consumes the path, so it is rebuilt before the outline.
    cairo_move_to(cr, x - w * u, y);
    cairo_curve_to(cr, x - w * u, y + h * u * 1.3, x + w * u, y + h * u * 1.3, x + w * u, y);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xb4506a));
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    Ellipse(cr, x, y + h * u * 1.0, w * u * 0.6, h * u * 0.45);
    FillFlat(cr, Hex(0xff8fa6));
    cairo_restore(cr);
    cairo_move_to(cr, x - w * u, y);
    cairo_curve_to(cr, x - w * u, y + h * u * 1.3, x + w * u, y + h * u * 1.3, x + w * u, y);
    cairo_close_path(cr);
    StrokeFlat(cr, kEye, 0.06 * u);
}

// A negative bend bows the middle upwards by 0.75 × bend × u, giving a downturned mouth.
void Curve(cairo_t* cr, double x, double y, double u, double w, double bend) {
    cairo_move_to(cr, x - w * u, y);
    cairo_curve_to(cr, x - w * 0.4 * u, y + bend * u, x + w * 0.4 * u, y + bend * u, x + w * u, y);
    StrokeFlat(cr, kEye, 0.07 * u);
}

void Tear(cairo_t* cr, double x, double y, double u, double length) {
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x - 0.14 * u, y + length * 0.5 * u, x - 0.12 * u, y + length * u, x,
                   y + length * u);
    cairo_curve_to(cr, x + 0.12 * u, y + length * u, x + 0.14 * u, y + length * 0.5 * u, x, y);
    cairo_close_path(cr);
    SetColour(cr, pal::tear, 0.9);
    cairo_fill_preserve(cr);
    StrokeFlat(cr, Outline(pal::tear), 0.03 * u);
}

// The cross-shaped vein of anger, drawn beside the head.
void AngerMark(cairo_t* cr, double x, double y, double u) {
    // Four arcs sit diagonally, 0.22u out from the centre. Each spans a + 2.2 to a + 4.1 radians,
    // bracketing a + π, so it bulges on the side facing the mark's centre.
    for (int i = 0; i < 4; ++i) {
        double a = i * M_PI / 2 + M_PI / 4;
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + 0.22 * u * std::cos(a), y + 0.22 * u * std::sin(a), 0.12 * u, a + 2.2,
                  a + 4.1);
    }
    StrokeFlat(cr, Hex(0xe8506e), 0.08 * u);
}

void Sleepiness(cairo_t* cr, double x, double y, double u) {
    for (int i = 0; i < 3; ++i) {
        // Three Zs of half-size 0.16u, 0.23u and 0.30u, each stepping 0.38u right and 0.42u up,
        // are drawn as a top edge, a diagonal and a bottom edge.
        double s = (0.16 + i * 0.07) * u, zx = x + i * 0.38 * u, zy = y - i * 0.42 * u;
        cairo_move_to(cr, zx - s, zy - s);
        cairo_line_to(cr, zx + s, zy - s);
        cairo_line_to(cr, zx - s, zy + s);
        cairo_line_to(cr, zx + s, zy + s);
    }
    StrokeFlat(cr, Outline(pal::azure), 0.06 * u);
}

// A rice ball held at the mouth.
void Snack(cairo_t* cr, double x, double y, double u) {
    cairo_move_to(cr, x, y - 0.4 * u);
    cairo_curve_to(cr, x + 0.45 * u, y - 0.35 * u, x + 0.5 * u, y + 0.35 * u, x + 0.3 * u,
                   y + 0.35 * u);
    cairo_line_to(cr, x - 0.3 * u, y + 0.35 * u);
    cairo_curve_to(cr, x - 0.5 * u, y + 0.35 * u, x - 0.45 * u, y - 0.35 * u, x, y - 0.4 * u);
    cairo_close_path(cr);
    FillOutlined(cr, pal::white, 0.05 * u);
    // A dark band across the lower part of the white ball.
    cairo_rectangle(cr, x - 0.22 * u, y + 0.05 * u, 0.44 * u, 0.3 * u);
    FillFlat(cr, Hex(0x4d5a55));
}

} // namespace

void DrawFace(cairo_t* cr, Mood mood, double cx, double cy, double u) {
    double lx = cx - u, rx = cx + u, my = cy + 0.5 * u;
    switch (mood) {
    case Mood::Default:
        DotEye(cr, lx, cy, u, 1);
        DotEye(cr, rx, cy, u, 1);
        Cheeks(cr, cx, cy, u, 0.55, false);
        CatMouth(cr, cx, my, u);
        break;
    case Mood::Happy:
        ArcEye(cr, lx, cy, u, true);
        ArcEye(cr, rx, cy, u, true);
        Cheeks(cr, cx, cy, u, 0.7, false);
        OpenMouth(cr, cx, my - 0.05 * u, u, 0.26, 0.28);
        break;
    case Mood::Laugh:
        ChevronEye(cr, lx, cy, u, 1);
        ChevronEye(cr, rx, cy, u, -1);
        Cheeks(cr, cx, cy, u, 0.8, false);
        OpenMouth(cr, cx, my - 0.1 * u, u, 0.38, 0.45);
        Star(cr, cx + 2.1 * u, cy - 0.9 * u, 0.22 * u, 0.09 * u, 0.2);
        FillFlat(cr, pal::honey);
        break;
    case Mood::Angry:
        DotEye(cr, lx, cy + 0.05 * u, u, 0.85);
        DotEye(cr, rx, cy + 0.05 * u, u, 0.85);
        Brow(cr, lx + 0.05 * u, cy - 0.35 * u, u, 1.5);
        Brow(cr, rx - 0.05 * u, cy - 0.35 * u, u, -1.5);
        Cheeks(cr, cx, cy, u, 0.8, false);
        Curve(cr, cx, my + 0.1 * u, u, 0.22, -0.18);
        AngerMark(cr, cx + 1.9 * u, cy - 1.1 * u, u);
        break;
    case Mood::Sad:
        DotEye(cr, lx, cy + 0.05 * u, u, 0.9);
        DotEye(cr, rx, cy + 0.05 * u, u, 0.9);
        Brow(cr, lx, cy - 0.35 * u, u, -1.2);
        Brow(cr, rx, cy - 0.35 * u, u, 1.2);
        Cheeks(cr, cx, cy, u, 0.4, false);
        Curve(cr, cx, my + 0.12 * u, u, 0.2, -0.15);
        break;
    case Mood::Cry:
        ChevronEye(cr, lx, cy, u, 1);
        ChevronEye(cr, rx, cy, u, -1);
        Brow(cr, lx, cy - 0.4 * u, u, -1.2);
        Brow(cr, rx, cy - 0.4 * u, u, 1.2);
        Tear(cr, lx - 0.1 * u, cy + 0.2 * u, u, 0.9);
        Tear(cr, rx + 0.1 * u, cy + 0.2 * u, u, 0.9);
        OpenMouth(cr, cx, my + 0.05 * u, u, 0.22, 0.22);
        break;
    case Mood::Surprise:
        for (double x : {lx, rx}) {
            Ellipse(cr, x, cy, 0.3 * u, 0.34 * u);
            FillOutlined(cr, pal::white, 0.06 * u);
            DotEye(cr, x, cy, u, 0.7);
        }
        Brow(cr, lx, cy - 0.55 * u, u, -0.6);
        Brow(cr, rx, cy - 0.55 * u, u, 0.6);
        Ellipse(cr, cx, my + 0.12 * u, 0.13 * u, 0.17 * u);
        FillOutlined(cr, Hex(0xb4506a), 0.06 * u);
        break;
    case Mood::Sleepy:
        // The clip covers only the area from cy down, so each pupil shows only below the lid line.
        // The restore comes before the lid is stroked, so the lid itself is not clipped.
        for (double x : {lx, rx}) {
            cairo_save(cr);
            cairo_rectangle(cr, x - u, cy, 2 * u, u);
            cairo_clip(cr);
            DotEye(cr, x, cy + 0.05 * u, u, 0.8);
            cairo_restore(cr);
            cairo_move_to(cr, x - 0.24 * u, cy);
            cairo_line_to(cr, x + 0.24 * u, cy);
            StrokeFlat(cr, kEye, 0.09 * u);
        }
        Cheeks(cr, cx, cy, u, 0.45, false);
        Ellipse(cr, cx, my + 0.08 * u, 0.1 * u, 0.08 * u);
        FillFlat(cr, kEye);
        break;
    case Mood::Sleep:
        ArcEye(cr, lx, cy, u, false);
        ArcEye(cr, rx, cy, u, false);
        Cheeks(cr, cx, cy, u, 0.5, false);
        CatMouth(cr, cx, my, u);
        // A translucent bubble beside the mouth with a white rim.
        Ellipse(cr, cx + 0.55 * u, my - 0.05 * u, 0.2 * u, 0.2 * u);
        SetColour(cr, pal::tear, 0.55);
        cairo_fill_preserve(cr);
        StrokeFlat(cr, pal::white, 0.04 * u);
        Sleepiness(cr, cx + 1.7 * u, cy - 0.9 * u, u);
        break;
    case Mood::Blush:
        DotEye(cr, lx - 0.1 * u, cy, u, 0.9);
        DotEye(cr, rx - 0.1 * u, cy, u, 0.9);
        Cheeks(cr, cx, cy, u, 0.95, true);
        cairo_move_to(cr, cx - 0.25 * u, my + 0.05 * u);
        // The zigzag steps 0.125u four times from cx − 0.25u to cx + 0.25u, alternating between
        // 0.03u above and 0.07u below the mouth line.
        for (int i = 1; i <= 4; ++i) {
            cairo_line_to(cr, cx - 0.25 * u + i * 0.125 * u, my + ((i % 2) ? -0.03 : 0.07) * u);
        }
        StrokeFlat(cr, kEye, 0.06 * u);
        Heart(cr, cx + 1.9 * u, cy - 1.0 * u, 0.2 * u);
        FillFlat(cr, pal::rose);
        break;
    case Mood::Eat:
        ArcEye(cr, lx, cy, u, true);
        ArcEye(cr, rx, cy, u, true);
        Cheeks(cr, cx, cy, u, 0.85, false);
        // No mouth is drawn; the snack sits 0.45u below the mouth point.
        Snack(cr, cx + 0.2 * u, my + 0.45 * u, u);
        break;
    // The chevron eyes of Laugh, with brows whose inner ends point down and the widest mouth, 0.42
    // × 0.6.
    case Mood::Shout:
        ChevronEye(cr, lx, cy, u, 1);
        ChevronEye(cr, rx, cy, u, -1);
        Brow(cr, lx + 0.05 * u, cy - 0.4 * u, u, 1.3);
        Brow(cr, rx - 0.05 * u, cy - 0.4 * u, u, -1.3);
        OpenMouth(cr, cx, my - 0.1 * u, u, 0.42, 0.6);
        break;
    }
}

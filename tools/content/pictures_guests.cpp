// The visiting friends and the tutorial's guest, in "ch/guest/<name>/". Every guest picture is
// a 300 x 400 canvas whose point (150, 200) is the layer's position in the guest layout, so the
// bodies lie where the guests' click boxes are: guest 1 (kinako, layers 1 to 3) wide and low
// with long ears at the sides, guest 2 (noppo, layers 4 to 6) tall, guest 3 (hane, layers 14 to
// 18) winged, its wings turning about that point.
#include "draw.h"
#include "face.h"
#include "output.h"
#include "pictures.h"

#include <functional>
#include <string>

namespace {

// The outline width shared by every guest body and most parts; finer detail strokes pass their own
// widths.
const double kLine = 3.0;
const Rgb kKinako = Hex(0xf3dba8);
const Rgb kNoppo = Hex(0xcfe4fa);
const Rgb kHane = Hex(0xfff0b8);
const Rgb kHaneWing = Hex(0xc9ecd9);
const Rgb kSoru = pal::milk;
const Rgb kSoruDark = Hex(0x5c5468);

using Drawing = std::function<void(cairo_t*)>;

// Each call makes one 300 x 400 picture at "ch/guest/<name>/<name>_<part>.png". For example,
// ("hane", "wing01") writes ch/guest/hane/hane_wing01.png.
void SaveGuest(const std::string& name, const std::string& part, const Drawing& draw) {
    Canvas c = NewCanvas(300, 400);
    // Moving the origin to the canvas centre lets every drawing work in coordinates around the
    // layout point. Without it, the shapes would land about the top left corner.
    cairo_translate(c.cr, 150, 200);
    draw(c.cr);
    Save(c, "ch/guest/" + name + "/" + name + "_" + part + ".png");
}

// --- guest 1 ---

void KinakoBody(cairo_t* cr, Mood mood) {
    // Side is -1 and then 1, so multiplying each x by it mirrors the ear. The ears are drawn
    // before the head, which covers their roots.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 54, -118);
        cairo_curve_to(cr, side * 120, -120, side * 150, -70, side * 142, -22);
        cairo_curve_to(cr, side * 136, -8, side * 112, -12, side * 110, -30);
        cairo_curve_to(cr, side * 104, -70, side * 80, -88, side * 60, -84);
        cairo_close_path(cr);
        FillShaded(cr, Mix(kKinako, pal::bark, 0.25), side * 110, -70, 50, kLine);
    }
    Ellipse(cr, 0, -68, 88, 66);
    FillShaded(cr, kKinako, 0, -68, 88, kLine);
    Gloss(cr, -34, -104, 24, 12, 0.7);
    DrawFace(cr, mood, 0, -64, 28);
}

void KinakoParts() {
    // Leaf and paws are saved as separate layers, drawn in the same coordinates as the body, so
    // they line up when stacked over it.
    SaveGuest("kinako", "leaf_01", [](cairo_t* cr) {
        cairo_move_to(cr, 0, -132);
        cairo_curve_to(cr, 2, -146, 6, -152, 10, -156);
        StrokeFlat(cr, Outline(pal::leaf), kLine);
        // Both leaves start and end at the stem's tip (6, -150) and mirror about x = 6.
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, 6, -150);
            cairo_curve_to(cr, 6 + side * 10, -172, 6 + side * 30, -168, 6 + side * 34, -156);
            cairo_curve_to(cr, 6 + side * 24, -146, 6 + side * 10, -146, 6, -150);
            cairo_close_path(cr);
            FillOutlined(cr, pal::leaf, 2);
        }
    });
    SaveGuest("kinako", "paws_01", [](cairo_t* cr) {
        for (int side = -1; side <= 1; side += 2) {
            Ellipse(cr, side * 42, -8, 20, 11);
            FillOutlined(cr, Lighter(kKinako, 0.3), kLine);
        }
    });
}

// --- guest 2 ---

void NoppoBody(cairo_t* cr, Mood mood) {
    // The body comes first and the head second, so the head overlaps the body's top. The pale
    // belly patch is painted over both at 0.45 opacity.
    Ellipse(cr, -20, 44, 84, 102);
    FillShaded(cr, kNoppo, -20, 44, 90, kLine);
    Ellipse(cr, -20, -116, 66, 64);
    FillShaded(cr, kNoppo, -20, -116, 66, kLine);
    Ellipse(cr, -20, 70, 46, 56);
    FillFlat(cr, pal::white, 0.45);
    Gloss(cr, -46, -146, 18, 10, 0.75);
    DrawFace(cr, mood, -28, -108, 27);
}

void NoppoScarf(cairo_t* cr) {
    RoundRect(cr, -78, -62, 116, 22, 10);
    FillOutlined(cr, pal::rose, kLine);
    RoundRect(cr, 8, -48, 22, 56, 8);
    FillOutlined(cr, pal::rose, kLine);
    // All five stripes, at x -66 to 22 in steps of 22, are gathered into one path and stroked
    // once.
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, -66 + i * 22, -60);
        cairo_line_to(cr, -66 + i * 22, -42);
    }
    StrokeFlat(cr, pal::white, 3, 0.7);
}

void NoppoArms(cairo_t* cr) {
    for (int side = -1; side <= 1; side += 2) {
        // With the body's centre line at x -20, the arms sit at -108 and 68.
        Ellipse(cr, -20 + side * 88, 20, 16, 26);
        FillOutlined(cr, kNoppo, kLine);
    }
}

void NoppoParts() {
    SaveGuest("noppo", "scarf_01", NoppoScarf);
    SaveGuest("noppo", "arms_01", NoppoArms);
}

// --- guest 3 ---

void HaneWing(cairo_t* cr, int side) {
    // Save and restore keep the mirror from reaching later drawing. For the right wing, x becomes
    // -20 - x, a mirror about x = -10, the body's centre line: the wing root at -56 moves to 36.
    cairo_save(cr);
    if (side > 0) {
        cairo_translate(cr, -20, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_move_to(cr, -56, -48);
    cairo_curve_to(cr, -90, -76, -124, -70, -128, -50);
    cairo_curve_to(cr, -132, -26, -118, 0, -100, 8);
    cairo_curve_to(cr, -96, 20, -80, 24, -72, 14);
    cairo_curve_to(cr, -66, 22, -56, 16, -54, 4);
    cairo_close_path(cr);
    FillShaded(cr, kHaneWing, -96, -30, 50, kLine);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, -64, -36 + i * 12);
        cairo_curve_to(cr, -84, -40 + i * 14, -104, -36 + i * 16, -116, -26 + i * 18);
    }
    StrokeFlat(cr, Outline(kHaneWing), 1.5, 0.5);
    cairo_restore(cr);
}

void HaneBody(cairo_t* cr, Mood mood) {
    // The feet and the three head feathers are drawn before the body, which covers the feathers'
    // lower ends.
    for (int side = -1; side <= 1; side += 2) {
        Ellipse(cr, -10 + side * 26, 146, 20, 10);
        FillOutlined(cr, pal::honey, kLine);
    }
    for (int i = -1; i <= 1; ++i) {
        // i = -1, 0, 1 gives x -24, -10 and 4; the middle feather sits at y -132, the side ones at
        // -122.
        Ellipse(cr, -10 + i * 14, -118 - (i == 0 ? 14 : 4), 9, 24);
    }
    FillOutlined(cr, pal::honey, 2);
    Ellipse(cr, -10, 12, 68, 124);
    FillShaded(cr, kHane, -10, 12, 90, kLine);
    Ellipse(cr, -10, 60, 42, 62);
    FillFlat(cr, pal::white, 0.5);
    Gloss(cr, -36, -70, 20, 14, 0.75);
    DrawFace(cr, mood, -16, -50, 26);
}

void HaneParts() {
    SaveGuest("hane", "wing01", [](cairo_t* cr) { HaneWing(cr, -1); });
    SaveGuest("hane", "wing02", [](cairo_t* cr) { HaneWing(cr, 1); });
    SaveGuest("hane", "halo_01", [](cairo_t* cr) {
        // A 7-wide outline-coloured stroke under a 4-wide lemon one leaves a rim (7 - 4) / 2 = 1.5
        // pixels wide on each side.
        Ellipse(cr, -10, -170, 34, 9);
        StrokeFlat(cr, Outline(pal::lemon), 7);
        Ellipse(cr, -10, -170, 34, 9);
        StrokeFlat(cr, pal::lemon, 4);
    });
    SaveGuest("hane", "ribbon_01", [](cairo_t* cr) {
        // Both triangles share the point (-10, -8), and the knot drawn afterwards hides where they
        // meet.
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, -10, -8);
            cairo_line_to(cr, -10 + side * 26, -22);
            cairo_line_to(cr, -10 + side * 26, 6);
            cairo_close_path(cr);
            FillOutlined(cr, pal::azure, 2.5);
        }
        Ellipse(cr, -10, -8, 7, 7);
        FillOutlined(cr, pal::azure, 2.5);
    });
}

// --- the tutorial's guest: a small judge of black and white ---

void SoruBody(cairo_t* cr, Mood mood) {
    Ellipse(cr, -10, 34, 80, 76);
    FillShaded(cr, kSoru, -10, 34, 80, kLine);
    // The judge's square cap with its tassel.
    cairo_move_to(cr, -70, -36);
    cairo_line_to(cr, -10, -62);
    cairo_line_to(cr, 50, -36);
    cairo_line_to(cr, -10, -12);
    cairo_close_path(cr);
    FillOutlined(cr, kSoruDark, kLine);
    RoundRect(cr, -44, -34, 68, 18, 6);
    FillOutlined(cr, kSoruDark, kLine);
    cairo_move_to(cr, -10, -38);
    cairo_curve_to(cr, 20, -44, 40, -30, 42, -10);
    StrokeFlat(cr, pal::honey, 3);
    Ellipse(cr, 42, -6, 5, 7);
    FillOutlined(cr, pal::honey, 1.5);
    // Its collar: half black, half white.
    cairo_move_to(cr, -10, 96);
    cairo_line_to(cr, -36, 82);
    cairo_line_to(cr, -36, 110);
    cairo_close_path(cr);
    FillOutlined(cr, kSoruDark, 2);
    cairo_move_to(cr, -10, 96);
    cairo_line_to(cr, 16, 82);
    cairo_line_to(cr, 16, 110);
    cairo_close_path(cr);
    FillOutlined(cr, pal::white, 2);
    Gloss(cr, -40, 0, 20, 12, 0.6);
    DrawFace(cr, mood, -12, 38, 25);
}

void GuestSet(const std::string& name, void (*body)(cairo_t*, Mood)) {
    for (const MoodName& mood : kMoods) {
        // The lambda captures the loop's mood by reference. It is only called inside SaveGuest,
        // before the loop moves on.
        SaveGuest(name, std::string(mood.word) + "_01", [&](cairo_t* cr) { body(cr, mood.mood); });
    }
}

} // namespace

// Nothing is moved here, so the caller sets the origin. The scarf follows the body so it lies over
// the neck.
void DrawFirstFriend(cairo_t* cr) {
    NoppoBody(cr, Mood::Happy);
    NoppoScarf(cr);
    NoppoArms(cr);
}

void DrawGuests() {
    GuestSet("kinako", KinakoBody);
    KinakoParts();
    GuestSet("noppo", NoppoBody);
    NoppoParts();
    GuestSet("hane", HaneBody);
    HaneParts();
    GuestSet("soru", SoruBody);
    // Besides its mood set, soru gets one more picture, "gyah_01", drawn with Mood::Shout.
    SaveGuest("soru", "gyah_01", [](cairo_t* cr) { SoruBody(cr, Mood::Shout); });
}

// The three host creatures. Each is drawn around its anchor, the point the stage layout puts at
// the layer's position: once at room size into "ch/<name>/" and once 4/3 larger into
// "ch/convert/<name>/", on canvases whose centre points are those of the room and command
// layouts, so that the body lies where the click boxes expect it.
#include "draw.h"
#include "face.h"
#include "output.h"
#include "pictures.h"

#include <cmath>
#include <functional>
#include <string>

namespace {

// A canvas and the point in it that the layout places on the layer's position.
struct View {
    const char* folder;
    double scale;
    int width, height;
    double anchorX, anchorY;
};

struct Host {
    const char* name;
    View room;
    View command;
};

const Host kPafu = {
    "pafu", {"ch/", 1.0, 300, 150, 150, 75}, {"ch/convert/", 4.0 / 3, 400, 200, 200, 100}};
const Host kPopuru = {
    "popuru", {"ch/", 1.0, 240, 180, 120, 90}, {"ch/convert/", 4.0 / 3, 320, 240, 160, 120}};
const Host kNuiru = {
    "nuiru", {"ch/", 1.0, 250, 250, 125, 125}, {"ch/convert/", 4.0 / 3, 320, 320, 160, 160}};

const Rgb kPafuBody = pal::cream;
const Rgb kPafuWing = pal::lavender;
const Rgb kPopuruBody = Hex(0xffd3de);
const Rgb kPopuruTuft = Hex(0xf4a9bf);
const Rgb kNuiruBody = Hex(0xcdeedd);
const Rgb kNuiruHat = Hex(0xcdbdf0);

const double kLine = 3.0;

// --- the winged creature (kind 0) ---

void PafuWing(cairo_t* cr, int side) {
    // Drawn as the left wing; the right one is its mirror about the body's centre line.
    cairo_save(cr);
    if (side > 0) {
        cairo_translate(cr, -12, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_move_to(cr, -48, -22);
    cairo_curve_to(cr, -80, -58, -120, -56, -143, -38);
    cairo_curve_to(cr, -140, -22, -132, -14, -124, -12);
    cairo_curve_to(cr, -126, 0, -116, 6, -104, 2);
    cairo_curve_to(cr, -102, 14, -88, 18, -78, 10);
    cairo_curve_to(cr, -74, 20, -58, 22, -48, 14);
    cairo_close_path(cr);
    FillShaded(cr, kPafuWing, -100, -20, 50, kLine);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, -60 - i * 5, -12 + i * 2);
        cairo_curve_to(cr, -80 - i * 10, -24 + i * 6, -100 - i * 10, -26 + i * 8, -118 - i * 6,
                       -26 + i * 12);
    }
    StrokeFlat(cr, Outline(kPafuWing), 1.5, 0.5);
    Gloss(cr, -100, -38, 22, 7, 0.6);
    cairo_restore(cr);
}

// Holding the board, the creature rises so that its face shows above the board's top edge,
// 13 pixels below the anchor, and its paws grip that edge. Its body is a little rounder
// then, so that the curl on its head stays inside the picture (75 pixels above the anchor).
void PafuBody(cairo_t* cr, Mood mood, bool holdingBoard) {
    double lift = holdingBoard ? -12 : 0;
    if (!holdingBoard) {
        for (int foot = 0; foot < 2; ++foot) {
            Ellipse(cr, foot ? 20 : -32, 62, 13, 8);
            FillOutlined(cr, Lighter(pal::peach, 0.3), kLine);
        }
    }
    const double bodyY = holdingBoard ? -4 : 4, bodyRy = holdingBoard ? 54 : 62;
    Ellipse(cr, -6, bodyY, 64, bodyRy);
    FillShaded(cr, kPafuBody, -6, bodyY, 64, kLine);
    // The little cream curl on top of its head, drawn about its root.
    const double curlY = bodyY - bodyRy + 2;
    cairo_save(cr);
    cairo_translate(cr, -14, curlY);
    if (holdingBoard)
        cairo_scale(cr, 0.8, 0.8);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -4, -20, 18, -24, 18, -10);
    cairo_curve_to(cr, 18, -2, 8, -2, 8, -8);
    cairo_restore(cr);
    StrokeFlat(cr, Outline(kPafuBody), kLine);
    Ellipse(cr, 22, holdingBoard ? -48 : -44, 8, 6);
    FillOutlined(cr, pal::pink, 2);
    Gloss(cr, -30, -26 + lift, 22, 14, 0.75);
    DrawFace(cr, mood, -10, holdingBoard ? -18 : 4, 23);
    if (holdingBoard) {
        for (int paw = 0; paw < 2; ++paw) {
            Ellipse(cr, paw ? 34 : -46, 12, 12, 9);
            FillOutlined(cr, kPafuBody, kLine);
        }
    }
}

// --- the creature with long side tufts (kind 1); it faces left ---

void PopuruTuft(cairo_t* cr, double side) {
    double x = side < 0 ? -76 : 72;
    cairo_move_to(cr, x, -34);
    cairo_curve_to(cr, x + side * 24, -10, x + side * 26, 30, x + side * 18, 58);
    cairo_curve_to(cr, x + side * 14, 70, x + side * 2, 66, x + side * 6, 56);
    cairo_curve_to(cr, x + side * 10, 30, x - side * 4, 0, x - side * 8, -16);
    cairo_close_path(cr);
    FillShaded(cr, kPopuruTuft, x + side * 14, 20, 40, kLine);
}

void PopuruBody(cairo_t* cr, Mood mood) {
    for (int foot = 0; foot < 2; ++foot) {
        Ellipse(cr, foot ? 22 : -38, 80, 17, 8);
        FillOutlined(cr, Lighter(kPopuruTuft, 0.3), kLine);
    }
    for (int ear = 0; ear < 2; ++ear) {
        double x = ear ? 38 : -48;
        cairo_move_to(cr, x - 22, -52);
        cairo_curve_to(cr, x - 16, -84, x - 4, -90, x + 4, -86);
        cairo_curve_to(cr, x + 16, -80, x + 22, -66, x + 22, -52);
        cairo_close_path(cr);
        FillOutlined(cr, kPopuruBody, kLine);
        Ellipse(cr, x + 1, -66, 8, 10);
        FillFlat(cr, kPopuruTuft, 0.8);
    }
    cairo_move_to(cr, -88, 10);
    cairo_curve_to(cr, -88, -52, -48, -70, 0, -70);
    cairo_curve_to(cr, 48, -70, 88, -52, 88, 10);
    cairo_curve_to(cr, 88, 62, 50, 84, 0, 84);
    cairo_curve_to(cr, -50, 84, -88, 62, -88, 10);
    cairo_close_path(cr);
    FillShaded(cr, kPopuruBody, 0, 8, 88, kLine);
    PopuruTuft(cr, -1);
    PopuruTuft(cr, 1);
    Gloss(cr, -34, -36, 26, 14, 0.75);
    DrawFace(cr, mood, -20, 4, 26);
}

// --- the soft round creature with a cap (kind 2); it faces left ---

void NuiruBody(cairo_t* cr, Mood mood) {
    for (int arm = 0; arm < 2; ++arm) {
        Ellipse(cr, arm ? 92 : -98, 56, 12, 10);
        FillOutlined(cr, kNuiruBody, kLine);
    }
    cairo_move_to(cr, -106, 48);
    cairo_curve_to(cr, -106, -8, -58, -34, 0, -34);
    cairo_curve_to(cr, 58, -34, 106, -8, 106, 48);
    cairo_curve_to(cr, 106, 88, 64, 100, 0, 100);
    cairo_curve_to(cr, -64, 100, -106, 88, -106, 48);
    cairo_close_path(cr);
    FillShaded(cr, kNuiruBody, 0, 40, 110, kLine);
    Gloss(cr, -50, 4, 30, 14, 0.75);
    // The cap, tilted a little towards the way it faces.
    cairo_save(cr);
    cairo_translate(cr, -8, -34);
    cairo_rotate(cr, -0.12);
    RoundRect(cr, -6, -52, 12, 14, 5);
    FillOutlined(cr, Outline(kNuiruHat), 2);
    cairo_move_to(cr, -66, 4);
    cairo_curve_to(cr, -70, -30, -36, -46, 0, -46);
    cairo_curve_to(cr, 36, -46, 70, -30, 66, 4);
    cairo_curve_to(cr, 40, 12, -40, 12, -66, 4);
    cairo_close_path(cr);
    FillShaded(cr, kNuiruHat, 0, -20, 60, kLine);
    const double spots[4][3] = {{-36, -16, 8}, {-6, -30, 7}, {26, -14, 9}, {48, -4, 5}};
    for (const auto& spot : spots) {
        Ellipse(cr, spot[0], spot[1], spot[2], spot[2] * 0.8);
        FillFlat(cr, pal::milk, 0.9);
    }
    cairo_restore(cr);
    DrawFace(cr, mood, -30, 36, 27);
}

// --- writing ---

using Drawing = std::function<void(cairo_t*)>;

void SaveInView(const Host& host, const View& view, const std::string& file, const Drawing& draw) {
    Canvas c = NewCanvas(view.width, view.height);
    cairo_translate(c.cr, view.anchorX, view.anchorY);
    cairo_scale(c.cr, view.scale, view.scale);
    draw(c.cr);
    Save(c, std::string(view.folder) + host.name + "/" + file);
}

void SaveInBothViews(const Host& host, const std::string& file, const Drawing& draw) {
    SaveInView(host, host.room, file, draw);
    SaveInView(host, host.command, file, draw);
}

void HostSet(const Host& host, void (*body)(cairo_t*, Mood)) {
    for (const MoodName& mood : kMoods) {
        SaveInBothViews(host, std::string(host.name) + "_" + mood.word + "_01.png",
                        [&](cairo_t* cr) { body(cr, mood.mood); });
    }
}

void PafuFree(cairo_t* cr, Mood mood) {
    PafuBody(cr, mood, false);
}

} // namespace

void DrawHostCreatures() {
    HostSet(kPafu, PafuFree);
    SaveInBothViews(kPafu, "pafu_defo_02.png",
                    [](cairo_t* cr) { PafuBody(cr, Mood::Default, true); });
    SaveInBothViews(kPafu, "pafu_defo_wing01.png", [](cairo_t* cr) { PafuWing(cr, -1); });
    SaveInBothViews(kPafu, "pafu_defo_wing02.png", [](cairo_t* cr) { PafuWing(cr, 1); });
    HostSet(kPopuru, PopuruBody);
    HostSet(kNuiru, NuiruBody);
}

void DrawHostIcon(cairo_t* cr) {
    // The body is drawn around (-6, -4) and spans some 150 units with its curl and feet.
    cairo_translate(cr, 6, 4);
    PafuBody(cr, Mood::Happy, false);
}

void DrawTitleCreatures(cairo_t* cr) {
    // Each as its room picture would be drawn with its top left corner at (x, y), scaled.
    struct Placed {
        const Host& host;
        double x, y, scale;
        Drawing draw;
    };
    const Placed placed[] = {
        {kPafu, 110, 200, 0.8,
         [](cairo_t* c) {
             PafuWing(c, 1);
             PafuWing(c, -1);
             PafuBody(c, Mood::Default, false);
         }},
        {kPopuru, 10, 330, 0.8, [](cairo_t* c) { PopuruBody(c, Mood::Default); }},
        {kNuiru, 215, 305, 0.7, [](cairo_t* c) { NuiruBody(c, Mood::Default); }},
    };
    for (const Placed& p : placed) {
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y);
        cairo_scale(cr, p.scale, p.scale);
        cairo_translate(cr, p.host.room.anchorX, p.host.room.anchorY);
        cairo_scale(cr, p.host.room.scale, p.host.room.scale);
        p.draw(cr);
        cairo_restore(cr);
    }
}

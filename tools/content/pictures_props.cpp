// Small pictures for scenes to put on spare layers: marks that float by a creature's head and a
// few things to eat and play with. Each is an 80 x 80 picture (its middle at (40, 40)) in
// "ch/common/", and 4/3 larger in "ch/convert/common/" so that it survives a view change.
#include "draw.h"
#include "output.h"
#include "pictures.h"

#include <cmath>
#include <functional>
#include <string>

namespace {

using Drawing = std::function<void(cairo_t*)>;

void SaveProp(const std::string& name, const Drawing& draw) {
    const struct {
        const char* folder;
        double scale;
    } views[] = {{"ch/common/", 1.0}, {"ch/convert/common/", 4.0 / 3}};
    for (const auto& view : views) {
        int size = static_cast<int>(std::lround(80 * view.scale));
        Canvas c = NewCanvas(size, size);
        cairo_translate(c.cr, size / 2.0, size / 2.0);
        cairo_scale(c.cr, view.scale, view.scale);
        draw(c.cr);
        Save(c, view.folder + name + ".png");
    }
}

void Marks() {
    SaveProp("mark_heart", [](cairo_t* cr) {
        Heart(cr, 0, -4, 22);
        FillOutlined(cr, pal::rose, 3);
        Gloss(cr, -10, -12, 7, 5, 0.8);
    });
    SaveProp("mark_sweat", [](cairo_t* cr) {
        cairo_move_to(cr, 0, -26);
        cairo_curve_to(cr, 16, -2, 18, 22, 0, 24);
        cairo_curve_to(cr, -18, 22, -16, -2, 0, -26);
        cairo_close_path(cr);
        FillOutlined(cr, pal::tear, 3);
        Gloss(cr, -5, 8, 5, 7, 0.8);
    });
    SaveProp("mark_exclaim", [](cairo_t* cr) {
        cairo_move_to(cr, -8, -30);
        cairo_line_to(cr, 8, -30);
        cairo_line_to(cr, 4, 12);
        cairo_line_to(cr, -4, 12);
        cairo_close_path(cr);
        Ellipse(cr, 0, 25, 7, 7);
        FillOutlined(cr, Hex(0xff8f8f), 3);
    });
    SaveProp("mark_question", [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, -12, 14, M_PI, 2.3 * M_PI);
        cairo_curve_to(cr, 6, 0, 0, 2, 0, 12);
        StrokeFlat(cr, Outline(pal::azure), 12);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, -12, 14, M_PI, 2.3 * M_PI);
        cairo_curve_to(cr, 6, 0, 0, 2, 0, 12);
        StrokeFlat(cr, pal::azure, 7);
        Ellipse(cr, 0, 26, 6, 6);
        FillOutlined(cr, pal::azure, 2.5);
    });
    SaveProp("mark_note", [](cairo_t* cr) {
        cairo_move_to(cr, 8, 18);
        cairo_line_to(cr, 8, -26);
        cairo_line_to(cr, 22, -16);
        StrokeFlat(cr, Outline(pal::lilac), 5);
        Ellipse(cr, -2, 18, 12, 9);
        FillOutlined(cr, pal::lilac, 3);
    });
    SaveProp("mark_sparkle", [](cairo_t* cr) {
        Star(cr, -6, 4, 24, 8, 0);
        FillOutlined(cr, pal::lemon, 2.5);
        Star(cr, 20, -20, 10, 4, 0.3);
        FillOutlined(cr, pal::lemon, 2);
    });
    SaveProp("mark_anger", [](cairo_t* cr) {
        for (int i = 0; i < 4; ++i) {
            double a = i * M_PI / 2 + M_PI / 4;
            cairo_new_sub_path(cr);
            cairo_arc(cr, 16 * std::cos(a), 16 * std::sin(a), 11, a + 2.2, a + 4.1);
        }
        StrokeFlat(cr, Hex(0xe8506e), 6);
    });
    SaveProp("mark_zzz", [](cairo_t* cr) {
        for (int i = 0; i < 3; ++i) {
            double s = 6 + i * 3, x = -18 + i * 16, y = 18 - i * 16;
            cairo_move_to(cr, x - s, y - s);
            cairo_line_to(cr, x + s, y - s);
            cairo_line_to(cr, x - s, y + s);
            cairo_line_to(cr, x + s, y + s);
        }
        StrokeFlat(cr, Outline(pal::azure), 4);
    });
}

void Things() {
    SaveProp("food_onigiri", [](cairo_t* cr) {
        cairo_move_to(cr, 0, -28);
        cairo_curve_to(cr, 30, -24, 34, 26, 22, 26);
        cairo_line_to(cr, -22, 26);
        cairo_curve_to(cr, -34, 26, -30, -24, 0, -28);
        cairo_close_path(cr);
        FillOutlined(cr, pal::white, 3);
        cairo_rectangle(cr, -14, 4, 28, 22);
        FillFlat(cr, Hex(0x4d5a55));
    });
    SaveProp("food_nikuman", [](cairo_t* cr) {
        cairo_move_to(cr, -30, 18);
        cairo_curve_to(cr, -32, -14, -12, -28, 0, -28);
        cairo_curve_to(cr, 12, -28, 32, -14, 30, 18);
        cairo_close_path(cr);
        FillShaded(cr, pal::milk, 0, 0, 30, 3);
        for (int i = -2; i <= 2; ++i) {
            cairo_move_to(cr, 0, -26);
            cairo_line_to(cr, i * 6, -16);
        }
        StrokeFlat(cr, Outline(pal::milk), 1.5);
    });
    SaveProp("food_cookie", [](cairo_t* cr) {
        Ellipse(cr, 0, 0, 26, 26);
        FillShaded(cr, pal::honey, 0, 0, 26, 3);
        const double chips[5][2] = {{-10, -8}, {8, -12}, {12, 6}, {-6, 10}, {0, -1}};
        for (const auto& chip : chips) {
            Ellipse(cr, chip[0], chip[1], 3.5, 3);
        }
        FillFlat(cr, pal::cocoa);
    });
    SaveProp("item_box", [](cairo_t* cr) {
        cairo_rectangle(cr, -30, -14, 60, 40);
        FillOutlined(cr, pal::wood, 3);
        cairo_move_to(cr, -30, -14);
        cairo_line_to(cr, -20, -28);
        cairo_line_to(cr, 20, -28);
        cairo_line_to(cr, 30, -14);
        cairo_close_path(cr);
        FillOutlined(cr, Lighter(pal::wood, 0.3), 3);
        cairo_rectangle(cr, -6, -14, 12, 40);
        FillFlat(cr, pal::honey, 0.8);
    });
    SaveProp("item_mushroom", [](cairo_t* cr) {
        RoundRect(cr, -9, -4, 18, 30, 7);
        FillOutlined(cr, pal::milk, 3);
        cairo_move_to(cr, -30, 0);
        cairo_curve_to(cr, -30, -34, 30, -34, 30, 0);
        cairo_close_path(cr);
        FillShaded(cr, pal::rose, 0, -14, 30, 3);
        Ellipse(cr, -12, -12, 5, 4);
        Ellipse(cr, 10, -18, 4, 3);
        FillFlat(cr, pal::white, 0.9);
    });
    SaveProp("item_ball", [](cairo_t* cr) {
        Ellipse(cr, 0, 0, 26, 26);
        FillShaded(cr, pal::sky, 0, 0, 26, 3);
        cairo_move_to(cr, -26, 0);
        cairo_curve_to(cr, -10, 12, 10, 12, 26, 0);
        StrokeFlat(cr, pal::rose, 5);
        Gloss(cr, -9, -10, 8, 6, 0.8);
    });
}

} // namespace

void DrawProps() {
    Marks();
    Things();
}

// The tutorial's cards, put by its opening scene on a layer below the guide's balloon: the
// room's circle buttons and the command panel drawn small, in their own colours, so that a
// new player knows them again in play. "ch/common/" in the room folder only: the tutorial
// runs in the room view.
#include "draw.h"
#include "output.h"
#include "pictures.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int CardWidth = 380;
constexpr int CardHeight = 190;

Canvas CardPlate() {
    Canvas c = NewCanvas(CardWidth, CardHeight);
    RoundRect(c.cr, 2, 2, CardWidth - 4, CardHeight - 4, 18);
    SetColour(c.cr, pal::milk, 0.94);
    cairo_fill_preserve(c.cr);
    StrokeFlat(c.cr, pal::pink, 2.5);
    return c;
}

// A caption as the program writes it on a circle button: white with a dark edge.
void Caption(cairo_t* cr, const std::string& text, double cx, double cy, double size) {
    TextOutlined(cr, text, cx, cy + size * 0.4, size, pal::white, Hex(0x191919), 2.2,
                 Align::Centre);
}

// A short thick arrow from (x0, y) to (x1, y).
void Arrow(cairo_t* cr, double x0, double x1, double y) {
    cairo_move_to(cr, x0, y - 4);
    cairo_line_to(cr, x1 - 10, y - 4);
    cairo_line_to(cr, x1 - 10, y - 10);
    cairo_line_to(cr, x1, y);
    cairo_line_to(cr, x1 - 10, y + 10);
    cairo_line_to(cr, x1 - 10, y + 4);
    cairo_line_to(cr, x0, y + 4);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    FillOutlined(cr, pal::rose, 1.5);
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// The four circle buttons as a new creature's room first shows them (walking, so the second
// reads "お座り"; at level 1 the friend button has no caption), "モード" ringed, and beside them
// the first page of the command panel.
void ModeCard() {
    Canvas c = CardPlate();
    cairo_t* cr = c.cr;
    const double scale = 0.72, y = 42;
    const char* captions[4] = {"tutorial_board", "tutorial_sit", nullptr, "tutorial_mode"};
    double modeX = 0;
    for (int i = 0; i < 4; ++i) {
        const double x = 16 + scale * (47 + 70 * i);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, scale, scale);
        DrawCircleButton(cr, i, 0, 0);
        cairo_restore(cr);
        if (captions[i]) {
            Caption(cr, Label(captions[i]), x, y + 3, 10);
        }
        modeX = x;
    }
    Ellipse(cr, modeX, y, 24, 24);
    StrokeFlat(cr, pal::lemon, 4);
    Ellipse(cr, modeX, y, 26.5, 26.5);
    StrokeFlat(cr, pal::white, 1.5, 0.9);
    Text(cr, Label("tutorial_here"), modeX, y + 48, 15, Outline(pal::rose), Align::Centre, true);
    Text(cr, Label("tutorial_mode_line1"), 24, 132, 17, pal::ink, Align::Left, true);
    Text(cr, Label("tutorial_mode_line2"), 24, 160, 17, pal::ink, Align::Left, true);
    Arrow(cr, modeX + 28, 244, y);

    // The panel: a cream window with the ten free command tiles of the first page.
    RoundRect(cr, 248, 12, 122, 166, 10);
    FillOutlined(cr, pal::cream, 2);
    const std::vector<std::string> commands = Words(Label("tutorial_commands"));
    for (int col = 0; col < 2; ++col) {
        for (int row = 0; row < 5; ++row) {
            const Rgb tone = (row + col) % 2 ? pal::mint : Lighter(pal::mint, 0.45);
            const double tx = 254 + 56 * col, ty = 20 + 31 * row;
            Chip(cr, tx, ty, 54, 27, tone);
            const size_t n = 5 * col + row;
            if (n < commands.size()) {
                Text(cr, commands[n], tx + 27, ty + 18, 10.5, pal::ink, Align::Centre);
            }
        }
    }
    Save(c, "ch/common/tutorial_mode.png");
}

// The friend button resting at level 1, then captioned "お友達" from level 2, and the friend
// who comes then.
void FriendCard() {
    Canvas c = CardPlate();
    cairo_t* cr = c.cr;
    const double y = 56;
    DrawCircleButton(cr, 2, 58, y);
    Ellipse(cr, 58, y, 29, 29);
    FillFlat(cr, pal::white, 0.45);
    Text(cr, Label("tutorial_level1"), 58, y + 52, 13, pal::ink, Align::Centre, true);
    Text(cr, Label("tutorial_resting"), 58, y + 70, 13, pal::ink, Align::Centre);
    Arrow(cr, 94, 130, y);
    DrawCircleButton(cr, 2, 168, y);
    Caption(cr, Label("tutorial_friend"), 168, y + 3, 11);
    Text(cr, Label("tutorial_level2"), 168, y + 52, 13, Outline(pal::rose), Align::Centre, true);
    Text(cr, Label("tutorial_friend_line"), 116, 166, 15, pal::ink, Align::Centre, true);

    cairo_save(cr);
    cairo_translate(cr, 300, 100);
    cairo_scale(cr, 0.46, 0.46);
    DrawFirstFriend(cr);
    cairo_restore(cr);
    const double hearts[3][3] = {{236, 40, 6}, {362, 30, 7}, {356, 120, 5}};
    for (const auto& heart : hearts) {
        Heart(cr, heart[0], heart[1], heart[2]);
        FillFlat(cr, pal::blush, 0.85);
    }
    Save(c, "ch/common/tutorial_friend.png");
}

} // namespace

void DrawTutorialCards() {
    ModeCard();
    FriendCard();
}

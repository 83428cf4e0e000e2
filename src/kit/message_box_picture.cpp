/*
 * Paints a modal box over the dimmed game frame, using SDL_ttf and the Gothic face. The text is
 * split at newlines, each line is broken to the box width by BreakToWidth, and the box is sized
 * and centred around the lines. Fill, Frame and Write then paint it into the 640x480 0x00RRGGBB
 * buffer. Every drawing helper clips to ScreenWidth by ScreenHeight, so a box at the edge never
 * writes outside picture. The font is opened and closed within each call, and the caller gets back
 * the OK button's rectangle.
 */
#include "kit/message_box_picture.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/backend.h"
#include "kit/fonts.h"

namespace {

// Sizes are in pixels. MaxLines caps the text lines shown; any later lines are dropped.
constexpr int TextSize = 16;
constexpr int MaxTextWidth = 520;
constexpr int Padding = 16;
constexpr int CaptionHeight = 28;
constexpr int ButtonWidth = 88;
constexpr int ButtonHeight = 28;
constexpr int MaxLines = 16;

int TextWidth(TTF_Font* font, const std::string& text) {
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return w;
}

// One line broken into lines no wider than width: at the last space that fits, or, where
// there is none (Japanese text has none), before the character that does not fit.
void BreakToWidth(TTF_Font* font, const std::string& line, int width,
                  std::vector<std::string>* lines) {
    std::string rest = line;
    while (!rest.empty()) {
        if (TextWidth(font, rest) <= width) {
            lines->push_back(rest);
            return;
        }
        size_t fits = 0;
        size_t space = std::string::npos;
        // i steps only over character boundaries, because an index on a UTF-8 continuation byte is
        // skipped, so no measured prefix ends inside a character. Take "ab cd" where "ab c" fits:
        // fits becomes 4 and space 2, the cut falls at the space, the line is "ab" and rest
        // becomes "cd".
        for (size_t i = 1; i <= rest.size(); i++) {
            if (i < rest.size() && (static_cast<unsigned char>(rest[i]) & 0xC0) == 0x80)
                continue;
            if (TextWidth(font, rest.substr(0, i)) > width)
                break;
            fits = i;
            if (i < rest.size() && rest[i] == ' ')
                space = i;
        }
        // Taking the whole first character, its lead byte and its continuation bytes, makes rest
        // shrink on every pass, so the loop ends.
        if (fits == 0) { // not even one character fits: it goes alone
            fits = 1;
            while (fits < rest.size() && (static_cast<unsigned char>(rest[fits]) & 0xC0) == 0x80)
                fits++;
        }
        const size_t cut = space != std::string::npos ? space : fits;
        lines->push_back(rest.substr(0, cut));
        rest.erase(0, cut);
        if (!rest.empty() && rest[0] == ' ')
            rest.erase(0, 1);
    }
}

// Right and bottom are exclusive, and the rectangle is clipped to the screen.
void Fill(uint32_t* picture, int left, int top, int right, int bottom, uint32_t rgb) {
    for (int y = std::max(0, top); y < std::min(ScreenHeight, bottom); y++)
        for (int x = std::max(0, left); x < std::min(ScreenWidth, right); x++)
            picture[y * ScreenWidth + x] = rgb;
}

// A one-pixel border inside the rectangle, drawn over its outermost pixels.
void Frame(uint32_t* picture, int left, int top, int right, int bottom, uint32_t rgb) {
    Fill(picture, left, top, right, top + 1, rgb);
    Fill(picture, left, bottom - 1, right, bottom, rgb);
    Fill(picture, left, top, left + 1, bottom, rgb);
    Fill(picture, right - 1, top, right, bottom, rgb);
}

// Text blended onto the picture with its left top at (x, y), clipped to the picture.
void Write(uint32_t* picture, TTF_Font* font, const std::string& text, int x, int y,
           SDL_Color colour) {
    if (text.empty())
        return;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), colour);
    // Converting to ARGB8888 puts alpha in the top byte, which is read below as src[col] >> 24.
    // The rendered surface is freed either way.
    SDL_Surface* argb =
        rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(rendered);
    if (!argb)
        return;
    for (int row = 0; row < argb->h; row++) {
        const int py = y + row;
        if (py < 0 || py >= ScreenHeight)
            continue;
        const uint32_t* src = reinterpret_cast<const uint32_t*>(
            static_cast<const unsigned char*>(argb->pixels) + row * argb->pitch);
        for (int col = 0; col < argb->w; col++) {
            const int px = x + col;
            if (px < 0 || px >= ScreenWidth)
                continue;
            const uint32_t a = src[col] >> 24;
            uint32_t& d = picture[py * ScreenWidth + px];
            uint32_t out = 0;
            // Shifts 0, 8 and 16 blend blue, green and red, and the top byte of the result stays
            // 0. Red 255 at alpha 128 over red 0 gives 255 * 128 / 255 = 128.
            for (int shift = 0; shift <= 16; shift += 8) {
                const uint32_t s = (src[col] >> shift) & 0xFF;
                const uint32_t b = (d >> shift) & 0xFF;
                out |= ((s * a + b * (255 - a)) / 255) << shift;
            }
            d = out;
        }
    }
    SDL_FreeSurface(argb);
}

} // namespace

bool DrawMessageBoxPicture(const uint32_t* frame, const char* textUtf8, const char* captionUtf8,
                           uint32_t* picture, MessageBoxButton* button) {
    const std::string& face = GothicFacePath();
    if (face.empty() || !TTF_WasInit())
        return false;
    TTF_Font* font = TTF_OpenFont(face.c_str(), TextSize);
    if (!font)
        return false;
    std::vector<std::string> lines;
    const std::string text = textUtf8;
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        const std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty line is kept as a blank line in the box.
        if (line.empty())
            lines.push_back(line);
        else
            BreakToWidth(font, line, MaxTextWidth, &lines);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    lines.resize(std::min(lines.size(), static_cast<size_t>(MaxLines)));
    const int lineHeight = TTF_FontLineSkip(font);
    int width = std::max(TextWidth(font, captionUtf8), ButtonWidth);
    for (const std::string& line : lines)
        width = std::max(width, TextWidth(font, line));
    // The width is the widest of caption, button and lines, capped at MaxTextWidth, plus padding
    // on both sides. A 600-pixel line gives 520 + 32 = 552, so left is (640 - 552) / 2 = 44 and is
    // never negative.
    width = std::min(width, MaxTextWidth) + 2 * Padding;
    // With a line skip of 20 and three lines, the height is 28 + 16 + 60 + 16 + 28 + 16 = 164.
    const int height = CaptionHeight + Padding + lineHeight * static_cast<int>(lines.size()) +
                       Padding + ButtonHeight + Padding;
    const int left = (ScreenWidth - width) / 2;
    const int top = std::max(0, (ScreenHeight - height) / 2);

    // The frame behind, at half brightness.
    for (int i = 0; i < ScreenWidth * ScreenHeight; i++)
        picture[i] = (frame[i] >> 1) & 0x7F7F7F;
    Fill(picture, left, top, left + width, top + height, 0xF4F2F8);
    Fill(picture, left, top, left + width, top + CaptionHeight, 0x5A4E86);
    Frame(picture, left, top, left + width, top + height, 0x3A3158);
    Write(picture, font, captionUtf8, left + Padding, top + (CaptionHeight - lineHeight) / 2,
          SDL_Color{255, 255, 255, 255});
    int y = top + CaptionHeight + Padding;
    for (const std::string& line : lines) {
        Write(picture, font, line, left + Padding, y, SDL_Color{40, 36, 56, 255});
        y += lineHeight;
    }
    // The button sits one Padding below the last line, centred in the box, and its rectangle is
    // handed back through button.
    button->left = left + (width - ButtonWidth) / 2;
    button->top = y + Padding;
    button->right = button->left + ButtonWidth;
    button->bottom = button->top + ButtonHeight;
    Fill(picture, button->left, button->top, button->right, button->bottom, 0xDCD6EE);
    Frame(picture, button->left, button->top, button->right, button->bottom, 0x5A4E86);
    Write(picture, font, "OK", button->left + (ButtonWidth - TextWidth(font, "OK")) / 2,
          button->top + (ButtonHeight - lineHeight) / 2, SDL_Color{40, 36, 56, 255});
    TTF_CloseFont(font);
    return true;
}

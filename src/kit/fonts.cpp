// Fonts: a fixed-pitch Japanese Gothic face found through fontconfig, rasterised by
// SDL_ttf one glyph at a time into our own cache (SDL_ttf's own cache thrashes on large
// Japanese glyph sets), and drawn by the compositor.
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/backend.h"
#include "kit/base/handles.h"
#include "kit/base/sjis.h"
#include "kit/draw.h"
#include "kit/fonts.h"
#include "kit/kit.h"

namespace {

// A font's face is opened when its first text is drawn or measured (or before, in a frame's
// spare wait): a game makes at start more fonts than its first frames write with.
struct Font {
    TTF_Font* face;
    int antiAliased;
    int size;
    int thickness;
    int faceTried; // the face was opened, or never can be
};

// A glyph's coverage, trimmed to the box of its inked pixels at (left, top) in its cell.
struct Glyph {
    int left;
    int top;
    int width;
    int height;
    int advance;
    std::vector<uint8_t> coverage;
    uint64_t serial; // which glyph made, for the compositor to tell glyphs apart
};
uint64_t glyphsMade = 0;

// Trims a full cell of coverage to the box of its nonzero pixels.
void TrimGlyph(Glyph& glyph, const std::vector<uint8_t>& cell, int cellWidth, int cellHeight) {
    int minX = cellWidth, maxX = -1, minY = cellHeight, maxY = -1;
    for (int y = 0; y < cellHeight; y++)
        for (int x = 0; x < cellWidth; x++)
            if (cell[static_cast<size_t>(y) * cellWidth + x]) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0)
        return;
    glyph.left = minX;
    glyph.top = minY;
    glyph.width = maxX - minX + 1;
    glyph.height = maxY - minY + 1;
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
    for (int y = 0; y < glyph.height; y++)
        std::copy_n(&cell[static_cast<size_t>(y + minY) * cellWidth + minX], glyph.width,
                    &glyph.coverage[static_cast<size_t>(y) * glyph.width]);
}

// Forty fonts in all, the default font included.
HandleTable<Font, 39> fonts;
Font defaultFont;
int defaultFontSize = 16;
int defaultFontThickness = 6;
std::string facePath;
// The face is looked for when a font first needs it, or once the first frame is shown:
// reading the system's font configuration takes longer than a frame.
bool faceSearched = false;
bool libraryOpen = false;
// Glyphs by font handle (0 for the default font) and code point.
std::unordered_map<uint64_t, Glyph> glyphCache;

bool FaceCoversJapanese(FcPattern* font) {
    FcCharSet* chars = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) == FcResultMatch &&
           FcCharSetHasChar(chars, 0x3042) && FcCharSetHasChar(chars, 0x65E5);
}

// The file of the first fixed-pitch Gothic face that covers Japanese text.
std::string FindGothicFace() {
    if (!FcInit())
        return std::string();
    std::string found;
    for (const char* request : {"IPAGothic", "monospace:lang=ja", "sans-serif:lang=ja"}) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(request));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* font = FcFontMatch(nullptr, pattern, &result);
        FcChar8* file = nullptr;
        if (font && FaceCoversJapanese(font) &&
            FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch)
            found = reinterpret_cast<const char*>(file);
        if (font)
            FcPatternDestroy(font);
        FcPatternDestroy(pattern);
        if (!found.empty())
            break;
    }
    return found;
}

Font MakeFont(int size, int thickness, int antiAliased) {
    const int faceTried = size <= 0 || size > 512;
    return Font{nullptr, antiAliased, size, thickness, faceTried};
}

void OpenFace(Font& font) {
    if (font.faceTried)
        return;
    font.faceTried = 1;
    if (!libraryOpen || GothicFacePath().empty())
        return;
    font.face = TTF_OpenFont(facePath.c_str(), font.size);
    if (font.face && font.thickness >= 7)
        TTF_SetFontStyle(font.face, TTF_STYLE_BOLD);
}

void CloseFont(Font& font) {
    if (font.face)
        TTF_CloseFont(font.face);
    font.face = nullptr;
    font.faceTried = 1;
}

void ForgetGlyphsOf(int fontKey) {
    DrawListedNow();
    for (auto it = glyphCache.begin(); it != glyphCache.end();)
        it = static_cast<int>(it->first >> 32) == fontKey ? glyphCache.erase(it) : std::next(it);
}

void RebuildDefaultFont() {
    CloseFont(defaultFont);
    ForgetGlyphsOf(0);
    if (libraryOpen)
        defaultFont = MakeFont(defaultFontSize, defaultFontThickness, 0);
}

// A font handle's font (0 the default font) with its face open; null for a bad handle.
const Font* ReadyFont(int handle) {
    Font* font = handle == 0 ? &defaultFont : fonts.Find(handle);
    if (font)
        OpenFace(*font);
    return font;
}

// Renders one glyph alone and keeps its trimmed coverage in glyph.
void RenderGlyph(Glyph& glyph, TTF_Font* face, unsigned codePoint, bool antiAliased) {
    const SDL_Color white = {255, 255, 255, 255};
    SDL_Surface* rendered = antiAliased ? TTF_RenderGlyph32_Blended(face, codePoint, white)
                                        : TTF_RenderGlyph32_Solid(face, codePoint, white);
    SDL_Surface* surface =
        rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (surface) {
        std::vector<uint8_t> cell(static_cast<size_t>(surface->w) * surface->h);
        for (int y = 0; y < surface->h; y++) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; x++)
                cell[static_cast<size_t>(y) * surface->w + x] = static_cast<uint8_t>(row[x] >> 24);
        }
        TrimGlyph(glyph, cell, surface->w, surface->h);
        SDL_FreeSurface(surface);
    }
    if (rendered)
        SDL_FreeSurface(rendered);
}

const Glyph& GlyphOf(const Font& font, int fontKey, unsigned codePoint) {
    const uint64_t key = static_cast<uint64_t>(fontKey) << 32 | codePoint;
    auto it = glyphCache.find(key);
    if (it != glyphCache.end())
        return it->second;
    Glyph glyph = {0, 0, 0, 0, 0, {}, ++glyphsMade};
    int minX, maxX, minY, maxY, advance;
    if (font.face && codePoint >= 0x20 &&
        TTF_GlyphMetrics32(font.face, codePoint, &minX, &maxX, &minY, &maxY, &advance) == 0) {
        glyph.advance = advance;
        RenderGlyph(glyph, font.face, codePoint, font.antiAliased);
        // The anti-aliased renderer comes back empty for a bar one pixel high whose box
        // rounds to no height (the half-width "_" at 12, 16 and 28 pixels), though the plain
        // renderer draws it in its place; a glyph with width is never left blank.
        if (glyph.coverage.empty() && font.antiAliased && maxX > minX)
            RenderGlyph(glyph, font.face, codePoint, false);
    }
    return glyphCache.emplace(key, std::move(glyph)).first->second;
}

// Width of the first byteCount bytes of text (stopping at a zero byte).
int MeasureWith(const Font& font, int fontKey, const char* text, int byteCount) {
    int width = 0;
    const int length = static_cast<int>(strnlen(text, byteCount < 0 ? 0 : byteCount));
    for (int pos = 0; pos < length;)
        width += GlyphOf(font, fontKey, DecodeCp932Char(text, length, &pos)).advance;
    return width;
}

} // namespace

int OpenFontLibrary() {
    if (TTF_Init() != 0)
        return -1;
    libraryOpen = true;
    faceSearched = false;
    facePath.clear();
    RebuildDefaultFont();
    return 0;
}

void FindFontFace() {
    if (faceSearched || !libraryOpen)
        return;
    faceSearched = true;
    facePath = FindGothicFace();
    if (facePath.empty()) {
        // Without the face every text of the game is invisible, so the player is told in
        // plain ASCII, which shows without it.
        static const char text[] = "No fixed-pitch Japanese Gothic font was found, so the game "
                                   "cannot show its text. Install the Debian package "
                                   "fonts-ipafont-gothic.";
        std::fprintf(stderr, "funyamo: %s\n", text);
        ShowMessageBox(0, text, "ERROR");
    }
}

bool FontLibraryOpen() {
    return libraryOpen;
}

const std::string& GothicFacePath() {
    FindFontFace();
    return facePath;
}

void CloseFontLibrary() {
    ReleaseAllFonts();
    CloseFont(defaultFont);
    DrawListedNow();
    glyphCache.clear();
    if (libraryOpen)
        TTF_Quit();
    libraryOpen = false;
}

void ReleaseAllFonts() {
    fonts.ForEach([](int handle, Font& font) {
        CloseFont(font);
        ForgetGlyphsOf(handle);
    });
    fonts.Clear();
}

int CreateFontToHandle(const char* /*faceName*/, int size, int thickness, int fontType,
                       int /*charSet*/, int /*edgeSize*/, int /*italic*/, int /*slot*/,
                       int /*identifier*/) {
    // Every font is the one Gothic face; font types 2 and up are anti-aliased.
    Font made = MakeFont(size, thickness, fontType >= 2);
    if (made.faceTried)
        return -1;
    Font* font;
    const int handle = fonts.Add(&font);
    if (handle < 0) {
        CloseFont(made);
        return -1;
    }
    *font = made;
    return handle;
}

int SetDefaultFontSize(int size) {
    defaultFontSize = size == -1 ? 16 : size;
    RebuildDefaultFont();
    return 0;
}

int SetDefaultFontThickness(int thickness) {
    defaultFontThickness = thickness == -1 ? 6 : thickness;
    RebuildDefaultFont();
    return 0;
}

int DeleteAllFonts() {
    ReleaseAllFonts();
    return 0;
}

int MeasureTextWidth(const char* text, int byteCount) {
    return text ? MeasureWith(*ReadyFont(0), 0, text, byteCount) : 0;
}

int MeasureTextWidthWithFont(const char* text, int byteCount, int font) {
    const Font* f = font == 0 ? nullptr : ReadyFont(font);
    if (!f)
        return -1;
    return text ? MeasureWith(*f, font, text, byteCount) : 0;
}

// Draws text in a font from the top-left of its first cell; the default font when font is 0.
int DrawTextIn(int x, int y, const char* text, int length, uint32_t rgb, int font) {
    const Font* f = ReadyFont(font);
    if (!f)
        return -1;
    for (int pos = 0; pos < length;) {
        const Glyph& glyph = GlyphOf(*f, font, DecodeCp932Char(text, length, &pos));
        if (!glyph.coverage.empty())
            DrawCoverageMask(x + glyph.left, y + glyph.top, glyph.coverage.data(), glyph.serial,
                             glyph.width, glyph.height, rgb);
        x += glyph.advance;
    }
    return 0;
}

int DefaultFontHeight() {
    const Font* font = ReadyFont(0);
    return font->face ? TTF_FontHeight(font->face) : defaultFontSize;
}

bool OpenWaitingFace() {
    if (!faceSearched && libraryOpen) {
        FindFontFace();
        return true;
    }
    Font* waiting = defaultFont.faceTried ? nullptr : &defaultFont;
    fonts.ForEach([&waiting](int, Font& font) {
        if (!waiting && !font.faceTried)
            waiting = &font;
    });
    if (waiting)
        OpenFace(*waiting);
    return waiting != nullptr;
}

int DrawTextWithFont(int x, int y, const char* text, int colour, int font, int /*outlineColour*/,
                     int /*vertical*/) {
    if (!fonts.Find(font))
        return -1;
    if (!text)
        return 0;
    return DrawTextIn(x, y, text, static_cast<int>(std::strlen(text)),
                      static_cast<uint32_t>(colour), font);
}

size_t CachedGlyphCount() {
    return glyphCache.size();
}

// The text-entry field: editing of Shift-JIS text from typed characters and editing keys,
// the string being composed by the input method, and drawing in the default font.
#include <algorithm>
#include <string>

#include "kit/backend.h"
#include "kit/base/handles.h"
#include "kit/base/sjis.h"
#include "kit/draw.h"
#include "kit/fonts.h"
#include "kit/kit.h"

namespace {

// One field's state; result starts at 0, and once TextInputKey sets it to 1 or 2 the field takes
// no more typing or keys.
struct TextField {
    int maxBytes;
    int cancelAllowed;
    int singleByteOnly;
    int digitsOnly;
    std::string text;
    int cursor; // byte offset, always on a character boundary
    int result; // 0 editing, 1 confirmed, 2 cancelled
};

// Fields are reached only through handles from this table, which holds at most 256; its count
// decides whether the input method is on.
HandleTable<TextField, 256> fields;
// The field that typing, keys and composition go to, or -1 for none.
int activeField = -1;
std::string composition; // Shift-JIS
// In characters: the clause being converted when its length is above 0, else the cursor.
int compositionStart;
// Along with compositionStart, set only by TextInputCompose and read when drawing.
int compositionLength;
// Where the active field's composition begins, as last drawn.
struct Spot {
    // Set when the active field is drawn and cleared whenever the active field or its composition
    // goes away, so TextInputSpot never reports a stale place.
    int shown;
    int x, y, height;
};
Spot spot;

// Indexes into colours; the other slots can be set but are not read here.
enum ColourSlot {
    TypedText = 1,
    Cursor = 2,
    CompositionBox = 3,
    CompositionCursor = 4,
    ClauseUnderline = 5,
    ConvertedClause = 6,
    ModeNameText = 7,
};
// Slots 1 to 15; slot 0 unused.
int colours[16] = {0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 0xFFFFFF, 0x8080FF, 0xFFFFFF,
                   0, 0,        0,        0xFFFFFF, 0, 0xFFFFFF, 0,        0x808080};
// Slots 12 to 15 fall back to these whenever SetTextInputColors is not given a value for them.
const int defaultColours[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFF, 0, 0x808080};

// Byte offsets of the character boundaries of text.
int PreviousBoundary(const std::string& text, int offset) {
    // Walks forward from the start, because a lone byte does not show whether it begins a
    // character. With "a" and then a two-byte character, offset 3 gives 1. A lead byte at the very
    // end counts as one byte.
    int pos = 0, previous = 0;
    while (pos < offset) {
        previous = pos;
        pos += IsCp932LeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < (int)text.size()
                   ? 2
                   : 1;
    }
    return previous;
}

int NextBoundary(const std::string& text, int offset) {
    // At or past the end the offset comes back unchanged, so Right and Delete at the end do
    // nothing.
    if (offset >= static_cast<int>(text.size()))
        return offset;
    const bool pair = IsCp932LeadByte(static_cast<unsigned char>(text[offset])) &&
                      offset + 1 < static_cast<int>(text.size());
    return offset + (pair ? 2 : 1);
}

// Byte offset of character `chars` of text, at most its end.
int CharOffset(const std::string& text, int chars) {
    // With "a", a two-byte character and "b", chars 2 gives byte 3, and any count above 3 gives 4.
    int pos = 0;
    for (int i = 0; i < chars && pos < static_cast<int>(text.size()); i++)
        pos = NextBoundary(text, pos);
    return pos;
}

void UpdateInputMethod() {
    // The input method stays on while any field exists, not only while one is active.
    if (backend)
        backend->inputMethod(fields.Count() > 0);
}

} // namespace

// A maxBytes of 0 is allowed and makes a field that takes no text; -1 comes back when the table is
// full.
int CreateTextInput(int maxBytes, int cancelAllowed, int singleByteOnly, int digitsOnly) {
    if (maxBytes < 0)
        return -1;
    TextField* field;
    const int handle = fields.Add(&field);
    if (handle < 0)
        return -1;
    *field = TextField{maxBytes, cancelAllowed, singleByteOnly, digitsOnly, std::string(), 0, 0};
    UpdateInputMethod();
    return handle;
}

int ActivateTextInput(int field) {
    if (field == -1) {
        activeField = -1;
        return 0;
    }
    if (!fields.Find(field))
        return -1;
    // Switching fields drops any composition, so it never shows up under another field.
    activeField = field;
    composition.clear();
    spot.shown = 0;
    return 0;
}

// Gives 0 while editing, 1 once confirmed, 2 once cancelled, or -1 for an unknown handle.
int PollTextInput(int field) {
    const TextField* f = fields.Find(field);
    return f ? f->result : -1;
}

int GetTextInputString(char* buffer, int field) {
    const TextField* f = fields.Find(field);
    if (!f || !buffer)
        return -1;
    // The caller's buffer must hold the text and its terminator, at most maxBytes + 1 bytes.
    std::copy(f->text.begin(), f->text.end(), buffer);
    buffer[f->text.size()] = 0;
    return 0;
}

int DeleteTextInput(int field) {
    if (!fields.Find(field))
        return -1;
    fields.Remove(field);
    if (activeField == field) {
        activeField = -1;
        composition.clear();
        spot.shown = 0;
    }
    UpdateInputMethod();
    return 0;
}

int DeleteAllTextInputs() {
    fields.Clear();
    activeField = -1;
    composition.clear();
    spot.shown = 0;
    UpdateInputMethod();
    return 0;
}

// given[k] is for slot k + 1. For slots 1 to 11 a -1 keeps the current colour, except that slot 11
// then takes slot 3's given value. For example, given[2] = 0xFF0000 with given[10] = -1 sets both
// slots to 0xFF0000. For slots 12 to 15 a -1 restores the default.
int SetTextInputColors(const int given[15]) {
    for (int slot = 1; slot <= 11; slot++)
        if (given[slot - 1] != -1)
            colours[slot] = given[slot - 1];
    if (given[10] == -1 && given[2] != -1)
        colours[11] = given[2];
    for (int slot = 12; slot <= 15; slot++)
        colours[slot] = given[slot - 1] == -1 ? defaultColours[slot] : given[slot - 1];
    return 0;
}

int TextInputActive() {
    return fields.Find(activeField) != nullptr;
}

void TextInputType(const char* utf8) {
    // Committed text arrives here, so whatever was being composed is over.
    composition.clear();
    TextField* f = fields.Find(activeField);
    if (!f || f->result != 0)
        return;
    const std::string typed = Utf8ToCp932(utf8);
    for (size_t i = 0; i < typed.size();) {
        const bool pair =
            IsCp932LeadByte(static_cast<unsigned char>(typed[i])) && i + 1 < typed.size();
        const std::string ch = typed.substr(i, pair ? 2 : 1);
        i += ch.size();
        // Each character is checked on its own, so a rejected one does not stop those after it.
        // With maxBytes 3 and text "ab", typing a two-byte character and then "c" keeps only "c".
        // Control characters below 0x20 are dropped.
        if (static_cast<unsigned char>(ch[0]) < 0x20 || (f->singleByteOnly && pair) ||
            (f->digitsOnly && (ch[0] < '0' || ch[0] > '9')) ||
            static_cast<int>(f->text.size() + ch.size()) > f->maxBytes)
            continue;
        f->text.insert(static_cast<size_t>(f->cursor), ch);
        f->cursor += static_cast<int>(ch.size());
    }
}

void TextInputKey(TextEditKey key) {
    TextField* f = fields.Find(activeField);
    // While the input method composes, the editing keys are its own: Enter converts or
    // commits the composition there, it does not confirm the field.
    if (!f || f->result != 0 || !composition.empty())
        return;
    switch (key) {
    case EditEnter:
        f->result = 1;
        break;
    case EditEscape:
        if (f->cancelAllowed)
            f->result = 2;
        break;
    case EditBackspace:
        if (f->cursor > 0) {
            const int start = PreviousBoundary(f->text, f->cursor);
            // Removes the whole character before the cursor, one or two bytes.
            f->text.erase(static_cast<size_t>(start), static_cast<size_t>(f->cursor - start));
            f->cursor = start;
        }
        break;
    case EditDelete:
        f->text.erase(static_cast<size_t>(f->cursor),
                      static_cast<size_t>(NextBoundary(f->text, f->cursor) - f->cursor));
        break;
    case EditLeft:
        f->cursor = PreviousBoundary(f->text, f->cursor);
        break;
    case EditRight:
        f->cursor = NextBoundary(f->text, f->cursor);
        break;
    case EditHome:
        f->cursor = 0;
        break;
    case EditEnd:
        f->cursor = static_cast<int>(f->text.size());
        break;
    }
}

void TextInputCompose(const char* utf8, int start, int length) {
    // An empty string ends the composition, which lets TextInputKey handle keys again; negative
    // positions are clamped to 0.
    composition = Utf8ToCp932(utf8);
    compositionStart = std::max(start, 0);
    compositionLength = std::max(length, 0);
}

int TextInputSpot(int* x, int* y, int* height) {
    // Leaves the outputs untouched when it returns 0.
    if (!TextInputActive() || !spot.shown)
        return 0;
    *x = spot.x;
    *y = spot.y;
    *height = spot.height;
    return 1;
}

int DrawTextInput(int x, int y, int field) {
    const TextField* f = fields.Find(field);
    if (!f)
        return -1;
    const char* text = f->text.c_str();
    const int height = DefaultFontHeight();
    // The text is drawn in two parts split at the cursor, with the composition or the cursor bar
    // placed between them.
    const int beforeCursor = MeasureTextWidth(text, f->cursor);
    DrawTextIn(x, y, text, f->cursor, static_cast<uint32_t>(colours[TypedText]), 0);
    int after = x + beforeCursor;
    if (field == activeField)
        spot = Spot{1, after, y, height};
    if (field == activeField && !composition.empty()) {
        // The string being composed sits at the cursor in a box of its own, black and
        // underlined; the clause being converted lies on its own colour, and while none
        // is, the composition's cursor is shown.
        const char* composed = composition.c_str();
        const int width = MeasureTextWidth(composed, static_cast<int>(composition.size()));
        FillRect(after, y, width, height, static_cast<uint32_t>(colours[CompositionBox]));
        // compositionStart counts characters, so it is turned into a byte offset before the width
        // is measured.
        const int from = CharOffset(composition, compositionStart);
        const int left = after + MeasureTextWidth(composed, from);
        if (compositionLength > 0) {
            const int to = CharOffset(composition, compositionStart + compositionLength);
            // The clause's width is the difference between the widths up to its end and up to its
            // start.
            FillRect(left, y, MeasureTextWidth(composed, to) - MeasureTextWidth(composed, from),
                     height, static_cast<uint32_t>(colours[ConvertedClause]));
        }
        DrawTextIn(after, y, composed, static_cast<int>(composition.size()), 0, 0);
        FillRect(after, y + height - 1, width, 1, static_cast<uint32_t>(colours[ClauseUnderline]));
        if (compositionLength == 0)
            FillRect(left, y, 2, height, static_cast<uint32_t>(colours[CompositionCursor]));
        // The text after the cursor is pushed right past the composition box.
        after += width;
    } else if (field == activeField) {
        FillRect(after, y, 2, height, static_cast<uint32_t>(colours[Cursor]));
    }
    DrawTextIn(after, y, text + f->cursor, static_cast<int>(f->text.size()) - f->cursor,
               static_cast<uint32_t>(colours[TypedText]), 0);
    return 0;
}

int DrawImeModeName(int x, int y) {
    // The name is drawn only while some field exists.
    if (fields.Count() == 0)
        return 0;
    // The conversion mode is not visible to us; composing means native full-width input.
    const char* name = composition.empty()
                           ? "\x94\xBC\x8Ap\x89p\x90\x94"                  // 半角英数
                           : "\x91S\x8Ap\x82\xD0\x82\xE7\x82\xAA\x82\xC8"; // 全角ひらがな
    const int length = static_cast<int>(std::char_traits<char>::length(name));
    const int width = MeasureTextWidth(name, length);
    // Shifts the name left or up so it stays whole on the screen, leaving 2 pixels below it.
    const int left = std::min(x, ScreenWidth - width);
    const int top = std::min(y, ScreenHeight - DefaultFontHeight() - 2);
    DrawTextIn(left, top, name, length, static_cast<uint32_t>(colours[ModeNameText]), 0);
    return 0;
}

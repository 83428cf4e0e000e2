/*
 * Builds one JSON object from the row tables of several modules, reading each value straight from
 * memory at the row's address. The rows of every table are merged and ordered by place. Object
 * writes the named rows. Row expands repeated fields into arrays. Value decodes one element by its
 * kind and recurses into Object for nested members, passing the same byte offset down. Shift JIS
 * text is converted to UTF-8 before it is quoted.
 */
#include "state_dump.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "frame/state_fields.h"
#include "json.h"
#include "kit/base/sjis.h"
#include "script/stage.h"

namespace {

const StateTable* const moduleTables[] = {
    &frameStateFields, &saveStateFields, &scriptStateFields, &rulesStateFields, &screensStateFields,
};

// The offset is added in bytes. This lets a member nested in a repeated field read the element
// chosen by the enclosing Row.
template <typename T> const T& At(const StateField& field, std::ptrdiff_t offset) {
    return *reinterpret_cast<const T*>(static_cast<const char*>(field.at) + offset);
}

std::string ShiftJisString(const char* text) {
    return JsonString(Cp932ToUtf8(text));
}

std::string Value(const StateField& field, std::ptrdiff_t offset);

// One row's JSON: its value, or the list of its values.
std::string Row(const StateField& field, std::ptrdiff_t offset) {
    // A count of 0 marks a single value. Otherwise each element lies stride bytes after the one
    // before: count 3 and stride 8 read at +0, +8 and +16.
    if (field.count == 0)
        return Value(field, offset);
    std::string out = "[";
    for (int i = 0; i < field.count; i++)
        out += (i ? "," : "") + Value(field, offset + std::ptrdiff_t{i} * field.stride);
    return out + "]";
}

std::string Object(const StateField* rows, int count, std::ptrdiff_t offset) {
    std::string out;
    for (int i = 0; i < count; i++)
        out += (i ? "," : "{") + JsonString(rows[i].name) + ":" + Row(rows[i], offset);
    return out.empty() ? "{}" : out + "}";
}

std::string Value(const StateField& field, std::ptrdiff_t offset) {
    switch (field.kind) {
    case FieldKind::Int:
        return JsonNumber(At<int>(field, offset));
    case FieldKind::Double:
        return JsonNumber(At<double>(field, offset));
    case FieldKind::Text: {
        // A fixed field need not end inside its bytes.
        std::string text(&At<char>(field, offset), static_cast<size_t>(field.size));
        return ShiftJisString(text.c_str());
    }
    case FieldKind::Present:
        // Only a positive int counts as present; zero and negatives are false.
        return At<int>(field, offset) > 0 ? "true" : "false";
    case FieldKind::Date: {
        const DateTime& d = At<DateTime>(field, offset);
        std::string out = "[";
        for (int part : {d.year, d.month, d.day, d.hour, d.minute, d.second})
            out += (out.size() > 1 ? "," : "") + std::to_string(part);
        return out + "]";
    }
    case FieldKind::TextCells: {
        const TextCell* cells = &At<TextCell>(field, offset);
        std::string text;
        // Reads up to size cells and stops at the first zero character; each cell keeps only the
        // low byte of ch.
        for (int i = 0; i < field.size && cells[i].ch != 0; i++)
            text += static_cast<char>(cells[i].ch);
        return ShiftJisString(text.c_str());
    }
    case FieldKind::Object:
        return Object(field.members, field.memberCount, offset);
    }
    return "null";
}

} // namespace

bool WriteStateDump(const std::string& path) {
    std::vector<StateField> rows;
    for (const StateTable* table : moduleTables)
        rows.insert(rows.end(), table->rows, table->rows + table->count);
    // The sort is stable, so rows with equal place keep module order: frame, save, script, rules,
    // then screens.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const StateField& a, const StateField& b) { return a.place < b.place; });
    const std::string json = Object(rows.data(), static_cast<int>(rows.size()), 0);
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    std::fprintf(f, "%s\n", json.c_str());
    // A write still buffered can fail at close, so the result of fclose decides success.
    return std::fclose(f) == 0;
}

// Every module lists its values for the replay runner's state dump in one table of rows,
// defined beside its state: a row names a value and says where it lives. The dump writes
// the rows of all tables by `place`, so related values of different modules sit together.
#pragma once

#include <cstddef>

#include "kit/kit.h"

enum class FieldKind {
    Int,
    Double,
    Text,      // char[size], up to its first zero byte, Shift-JIS
    Present,   // an int handle: true when above 0
    Date,      // a DateTime
    TextCells, // the characters of TextCell[size] up to the first zero one
    Object,    // the member rows, as one object
};

struct StateField {
    int place;
    const char* name;
    FieldKind kind;
    const void* at; // the value, or the first value of a list
    int size;       // Text: bytes; TextCells: cells
    int count;      // 0: one value; else a list of `count` values `stride` bytes apart
    int stride;
    // Object: rows whose `at` lie in the first value.
    const StateField* members;
    int memberCount;
};

struct StateTable {
    const StateField* rows;
    int count;
};

template <size_t N> constexpr StateTable TableOf(const StateField (&rows)[N]) {
    return {rows, static_cast<int>(N)};
}

// Rows of one value.
constexpr StateField Field(int place, const char* name, const int& value) {
    return {place, name, FieldKind::Int, &value, 0, 0, 0, nullptr, 0};
}
constexpr StateField Field(int place, const char* name, const double& value) {
    return {place, name, FieldKind::Double, &value, 0, 0, 0, nullptr, 0};
}
constexpr StateField Field(int place, const char* name, const DateTime& value) {
    return {place, name, FieldKind::Date, &value, 0, 0, 0, nullptr, 0};
}
template <size_t N> constexpr StateField Field(int place, const char* name, const char (&text)[N]) {
    return {place, name, FieldKind::Text, text, static_cast<int>(N), 0, 0, nullptr, 0};
}
constexpr StateField PresentField(int place, const char* name, const int& handle) {
    return {place, name, FieldKind::Present, &handle, 0, 0, 0, nullptr, 0};
}
// The characters of a row of TextCell.
template <typename Cell, size_t N>
constexpr StateField CellsField(int place, const char* name, const Cell (&cells)[N]) {
    return {place, name, FieldKind::TextCells, cells, static_cast<int>(N), 0, 0, nullptr, 0};
}
template <size_t N>
constexpr StateField ObjectField(int place, const char* name, const StateField (&members)[N]) {
    return {place, name, FieldKind::Object, nullptr, 0, 0, 0, members, static_cast<int>(N)};
}

// A row of a whole array: each element is read as `element` reads the first one.
template <typename T, size_t N> constexpr StateField ListField(const T (&)[N], StateField element) {
    element.count = static_cast<int>(N);
    element.stride = static_cast<int>(sizeof(T));
    return element;
}

// The tables of the modules, each defined in its folder.
extern const StateTable frameStateFields;
extern const StateTable saveStateFields;
extern const StateTable scriptStateFields;
extern const StateTable rulesStateFields;
extern const StateTable screensStateFields;

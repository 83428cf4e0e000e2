// The script keywords in the order the command pass tests them, and how each is read: what
// the interpreter runs and what the content checker walks.
#pragma once

#include <string_view>

enum class Argument { None, Int, Decimal, Name, Own };

// One script keyword. compared: how many of its characters are matched (0: all of them);
// consumed: the bytes taken before any argument (keyword, layer digits and separator);
// layered: two layer digits follow the keyword; own: the handler reads its arguments
// ("fcolor" three ints, "loop_e" an int, "question" three names); stop: the command pauses
// the pass.
struct CommandRow {
    std::string_view keyword;
    int compared;
    int consumed;
    int layered;
    Argument argument;
    int stop;
    void (*run)(int layer);
};

extern const CommandRow commandTable[];
extern const int CommandRowCount;

// How many characters of the keyword are matched.
int ComparedLength(const CommandRow& row);
// Whether the loaded script holds the row's keyword at position (case-blind).
bool RowMatches(const CommandRow& row, int position);
// How many arguments a keyword reads and of which kind (0 and None for none): the
// handlers that read their own take three ints ("fcolor"), an int ("loop_e") or three names
// ("question").
int ArgumentsOf(const CommandRow& row, Argument* kind);
// The layer of the two digits at position of the loaded script, or -1 when they are not 00
// to 21.
int LayerDigits(int position);

// The markers that the skipping keywords look for: "true_s", "false_s", "ans_l_s" and
// "ans_r_s" skip to the end of their block, the sex tests to the next command.
constexpr const char* TrueEndMarker = "@@true_e";
constexpr const char* FalseEndMarker = "@@false_e";
constexpr const char* LeftAnswerEndMarker = "@@ans_l_e";
constexpr const char* RightAnswerEndMarker = "@@ans_r_e";
constexpr const char* NextCommandMarker = "@@";

// Where the next marker of the loaded script stands from position on (case-blind), stepping
// over two-byte characters as a skip does; -1 when none follows.
int FindMarker(int position, const char* marker);

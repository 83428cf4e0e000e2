/*
 * Checks one scene script after loading it with the game's own loader, so every reading step sees
 * the same buffer, positions and keyword table that the game uses. CheckScene walks the script,
 * alternating between "@@" cycles and the text typed between them. ParseCycle reads each cycle
 * with the game's argument readers and collects its problems. CheckCommand then checks each parsed
 * command and records the scene's chains, picture loads and first end in SceneFacts. Text runs are
 * checked for Shift-JIS, for keywords glued on without "@@" and for odd byte counts.
 * FollowSceneWays must run last, on the same loaded script.
 */
#include "scene_check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frame/media.h"
#include "kit/base/sjis.h"
#include "kit/files.h"
#include "media_check.h"
#include "save/slots.h"
#include "scene_ways.h"
#include "script/command_table.h"
#include "script/interpreter_local.h"
#include "script/script_file.h"
#include "script/stage.h"
#include "text_file.h"

namespace {

// An unknown keyword's quote stops after at most 12 bytes, or earlier at '@', ';' or the end of
// the script.
constexpr int TypedKeywordBytes = 12; // what a message shows of an unknown keyword

std::string Keyword(const CommandRow& row) {
    return "\"" + std::string(row.keyword) + "\"";
}

bool Is(const ParsedCommand& c, const char* keyword) {
    return c.row->keyword == keyword;
}

// Copies the loaded script's bytes from "from" up to, but not including, "to". It returns an empty
// string when to is not past from.
std::string ScriptBytes(int from, int to) {
    std::string bytes;
    for (int i = from; i < to; i++)
        bytes += static_cast<char>(ScriptByte(i));
    return bytes;
}

// The size of the field a name argument goes to: a layer's picture name, the question and
// its answers, or the interpreter's work text.
int NameField(const CommandRow& row, int index) {
    // The size returned is what ReadNameArgument gets, and a name fails when it is longer than
    // that size less one byte. For "question", index 0 is the question and 1 and 2 are the
    // answers.
    if (row.keyword == "ch_load_")
        return sizeof(StageLayer::imageName);
    if (row.keyword == "question") {
        const int sizes[3] = {sizeof stage.questionText, sizeof stage.answerLeftText,
                              sizeof stage.answerRightText};
        return sizes[index];
    }
    return sizeof interpreter.workText;
}

bool IsNumberByte(int c, Argument kind) {
    // '-' passes at any position, and '.' passes only for Decimal, so "1.5" given to an Int
    // argument is reported.
    return (c >= '0' && c <= '9') || c == '-' || (kind == Argument::Decimal && c == '.');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The edit distance between two words.
int Distance(const std::string& a, std::string_view b) {
    // Levenshtein distance kept in one row: diagonal holds the previous row's value at j-1 before
    // it is overwritten. For example, "ec" against "ee" gives 1.
    std::vector<int> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); j++)
        row[j] = static_cast<int>(j);
    for (size_t i = 1; i <= a.size(); i++) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (size_t j = 1; j <= b.size(); j++) {
            const int above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// "; did you mean ..." naming the keyword of the table nearest to the word typed (its
// letters and "_" up to the first other byte), when one is near enough to be meant.
std::string NearestKeyword(const std::string& typed) {
    // Only the leading letters and '_' are kept, lowercased, so "Fade_speed2;" becomes
    // "fade_speed".
    std::string word;
    for (char c : typed) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'))
            break;
        word += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (word.empty())
        return "";
    const CommandRow* best = nullptr;
    int bestDistance = 0;
    for (int i = 0; i < CommandRowCount; i++) {
        const int d = Distance(word, commandTable[i].keyword);
        // Because the test is a strict "<", a tie keeps the row that comes earlier in the table.
        if (!best || d < bestDistance) {
            best = &commandTable[i];
            bestDistance = d;
        }
    }
    // A 2-letter word allows 1 edit and a 9-letter word allows 3; anything farther gets no
    // suggestion.
    const int nearEnough = std::max(1, static_cast<int>(word.size()) / 3);
    if (!best || bestDistance > nearEnough)
        return "";
    std::string suggestion(best->keyword);
    // Layered keywords show "NN" in place of the two layer digits that must follow them.
    if (best->layered)
        suggestion += "NN";
    return "; did you mean \"" + suggestion + "\"?";
}

// Reads one argument at *at with the game's reader after checking that its ";" comes before
// the next command; false (with the problem noted) when it does not.
bool ReadArgument(Cycle& cycle, ParsedCommand& command, Argument kind, int index, int* at) {
    const CommandRow& row = *command.row;
    const int length = interpreter.scriptLength;
    int end = *at;
    // The scan stops at the argument's ';', at the next "@@" or at the end of the script. The
    // checks below use this position to tell which of these ended it.
    while (end < length && ScriptByte(end) != ';' && !AtCommand(end))
        end++;
    // Only a missing second or third text of "question" gets its own message; a missing first text
    // falls through to the general message below.
    if ((ScriptByte(end) != ';' || end >= length) && row.keyword == "question" && index > 0) {
        cycle.problems.push_back(
            {command.start, "\"question\" has " + std::to_string(index) +
                                " of its 3 texts: write the question and its two answers, "
                                "each followed by \";\": \"@@question QUESTION;LEFT;RIGHT;\""});
        *at = end;
        return false;
    }
    if (ScriptByte(end) != ';' || end >= length) {
        cycle.problems.push_back(
            {command.start,
             "argument of " + Keyword(row) + " has no \";\"" +
                 (end < length ? " before the next command" : " before the end of the scene")});
        *at = end;
        return false;
    }
    // A bad byte is reported, but the game's reader still runs on the argument, just as it would
    // in the game.
    if (kind == Argument::Int || kind == Argument::Decimal) {
        for (int i = *at; i < end; i++)
            if (!IsNumberByte(ScriptByte(i), kind)) {
                cycle.problems.push_back(
                    {command.start, "number argument " + Quoted(ScriptBytes(*at, end)) + " of " +
                                        Keyword(row) + " has bytes that are not digits"});
                break;
            }
    }
    // The game's readers read from interpreter.scriptPosition, so it must point at this argument
    // first.
    interpreter.scriptPosition = *at;
    bool read = true;
    switch (kind) {
    case Argument::Int:
        read = ReadIntArgument();
        if (index == 0)
            command.value = interpreter.argumentValue;
        break;
    case Argument::Decimal:
        read = ReadDecimalArgument();
        break;
    case Argument::Name: {
        const int field = NameField(row, index);
        read = ReadNameArgument(field);
        if (!read)
            cycle.problems.push_back(
                {command.start, "name " + Quoted(ScriptBytes(*at, end)) + " of " + Keyword(row) +
                                    " is longer than " + std::to_string(field - 1) + " bytes"});
        else if (index == 0)
            command.name = interpreter.workText;
        break;
    }
    case Argument::None:
    case Argument::Own:
        break;
    }
    *at = end + 1;
    return read;
}

// The marker a skipping keyword looks for, or null.
const char* SkipMarker(const ParsedCommand& c) {
    if (Is(c, "true_s"))
        return TrueEndMarker;
    if (Is(c, "false_s"))
        return FalseEndMarker;
    if (Is(c, "ans_l_s"))
        return LeftAnswerEndMarker;
    if (Is(c, "ans_r_s"))
        return RightAnswerEndMarker;
    if (Is(c, "if_female") || Is(c, "if_male"))
        return NextCommandMarker;
    return nullptr;
}

// What the walk through a scene keeps.
struct Walk {
    Findings& findings;
    SceneFacts& facts;
    // Holds one entry per "loop_s" still open. Whatever remains after the walk is reported as
    // never closed.
    std::vector<int> openLoops; // lines of the open "loop_s"
    bool misencoded;            // reported once for the whole file
};

void CheckCommand(Walk& w, const ParsedCommand& c) {
    const int line = ScriptLine(c.start);
    const std::string& path = w.facts.path;
    Findings& f = w.findings;
    // Loop nesting and skip markers are checked even for commands that do not run. The value and
    // name checks further down need runs, because only a successful read sets value and name.
    if (Is(c, "loop_s")) {
        w.openLoops.push_back(line);
        if (static_cast<int>(w.openLoops.size()) > LoopDepth)
            Report(f, path, line, "loops nested deeper than " + std::to_string(LoopDepth));
    } else if (Is(c, "loop_e")) {
        if (w.openLoops.empty())
            Report(f, path, line, "\"loop_e\" without an open \"loop_s\" (the game stops)");
        else
            w.openLoops.pop_back();
    }
    if (const char* marker = SkipMarker(c))
        if (FindMarker(c.end, marker) < 0)
            Report(f, path, line,
                   Keyword(*c.row) + " skips to \"" + marker + "\", which never comes");
    if (!c.runs)
        return;
    // Only the first "ee" is kept as endLine, while every "ec" adds its target scene number to
    // chains.
    if (Is(c, "ec"))
        w.facts.chains.push_back({c.value, "", line});
    else if (Is(c, "ee") && w.facts.endLine == 0)
        w.facts.endLine = line;
    else if ((Is(c, "se_b") || Is(c, "se_l") || Is(c, "se_s")) &&
             (c.value < 0 || c.value >= SoundEffectCount))
        Report(f, path, line,
               "sound effect " + std::to_string(c.value) + " is outside 0 to " +
                   std::to_string(SoundEffectCount - 1) + " (effect 0 sounds instead)");
    else if (Is(c, "fade_speed") && c.value <= 0)
        Report(f, path, line, "fade speed " + std::to_string(c.value) + " is below 1");
    else if (Is(c, "ge_come") && (c.value < 0 || c.value > 3))
        Report(f, path, line, "guest " + std::to_string(c.value) + " is none of 0 to 3");
    else if (Is(c, "ch_load_") && !c.name.empty()) {
        CheckPictureExists(f, c.name, path, line);
        w.facts.loads.push_back({0, c.name, line});
    } else if (Is(c, "bg_load"))
        CheckNamedFile(f, "PAMU\\bg\\" + c.name, path, line, "background", MediaKind::Picture);
    else if (Is(c, "ba_load"))
        CheckNamedFile(f, "PAMU\\ba\\" + c.name, path, line, "balloon picture", MediaKind::Picture);
    else if (Is(c, "bgm_ch"))
        CheckNamedFile(f, "PAMU\\bgm\\" + c.name, path, line, "tune", MediaKind::Tune);
}

void CheckText(Walk& w, int from, int to) {
    // When the file as a whole was already reported as misencoded, no text run is reported again.
    if (w.misencoded)
        return;
    const std::string bytes = ScriptBytes(from, to);
    const int length = static_cast<int>(bytes.size());
    for (int pos = 0; pos < length;) {
        const int at = pos;
        // DecodeCp932Char advances pos by one character. Only the first invalid character of a run
        // is reported before the function returns.
        if (DecodeCp932Char(bytes.data(), length, &pos) == 0xFFFD) {
            Report(w.findings, w.facts.path, ScriptLine(from + at), "text is not valid Shift-JIS");
            return;
        }
    }
}

// A keyword written straight after a command whose row the pass tests later is not run but
// typed: text that is nothing but such a keyword (with its arguments) is a mistake.
void CheckGluedKeyword(Walk& w, int from, int to) {
    for (int i = 0; i < CommandRowCount; i++) {
        const CommandRow& row = commandTable[i];
        // Only the first table row that matches at "from" decides; the function returns after it
        // whether or not the text was the whole keyword.
        if (!RowMatches(row, from))
            continue;
        // A keyword without arguments must fill the text exactly. One with arguments must be
        // longer than its keyword and end in ';'.
        const bool whole = row.argument == Argument::None
                               ? to - from == row.consumed
                               : to - from > row.consumed && ScriptByte(to - 1) == ';';
        if (whole)
            Report(w.findings, w.facts.path, ScriptLine(from),
                   Keyword(row) + " is glued to the command before it without \"@@\" and is "
                                  "typed as text");
        return;
    }
}

} // namespace

Cycle ParseCycle(int position) {
    Cycle cycle;
    // Skips the two bytes of "@@".
    int at = position + 2;
    int matched = 0;
    // Each row is tried at the position where the previous match left off. Several keywords can
    // therefore run in one cycle, but only in table order: a keyword earlier in the table than the
    // one before it is not found here.
    for (int i = 0; i < CommandRowCount; i++) {
        const CommandRow& row = commandTable[i];
        if (!RowMatches(row, at))
            continue;
        matched++;
        // The fields start as row, start, end, value 0, empty name, layer -1 and runs true.
        ParsedCommand command{&row, at, at, 0, "", -1, true};
        if (row.layered)
            command.layer = LayerDigits(at + ComparedLength(row));
        if (row.layered && command.layer < 0) {
            const int digits = at + ComparedLength(row);
            const std::string written = ScriptBytes(digits, digits + 2);
            // For example, "ch_load_5;" gives written "5;", which has one digit, so the message
            // suggests "05".
            const bool oneDigit = IsDigit(written[0]) && !IsDigit(written[1]);
            cycle.problems.push_back(
                {at, "layer " + Quoted(written) + " of " + Keyword(row) +
                         (oneDigit ? " has one digit: a layer takes two, write \"0" +
                                         written.substr(0, 1) + "\""
                                   : " is outside 00 to 21")});
            // A bad layer stops the handler from running, but its arguments are still read so the
            // cycle's end lands where the game's does.
            command.runs = false;
        }
        // A click wait that is not the first command of its cycle runs the commands before it
        // again in every frame it waits.
        if (row.keyword == "pl" && matched > 1)
            cycle.problems.push_back({at, "\"pl\" is glued to the command before it, which runs "
                                          "again in every frame of the wait"});
        at += row.consumed;
        Argument kind;
        const int count = ArgumentsOf(row, &kind);
        for (int k = 0; k < count; k++)
            if (!ReadArgument(cycle, command, kind, k, &at)) {
                command.runs = false;
                // After a failed argument, reading stops only when the next command or the end of
                // the script has been reached; otherwise the next argument is tried.
                if (AtCommand(at) || at >= interpreter.scriptLength)
                    break;
            }
        command.end = at;
        cycle.commands.push_back(command);
        // The end of the scene and a chain stop the cycle.
        if (row.keyword == "ee" || row.keyword == "ec")
            break;
    }
    // With no match the cycle ends two bytes after the "@@", and the walk then treats the rest as
    // text.
    if (matched == 0) {
        int end = at;
        while (end < at + TypedKeywordBytes && end < interpreter.scriptLength &&
               ScriptByte(end) != '@' && ScriptByte(end) != ';')
            end++;
        cycle.problems.push_back({position, "unknown keyword " + Quoted(ScriptBytes(at, end)) +
                                                " (typed as text)" +
                                                NearestKeyword(ScriptBytes(at, end))});
    }
    cycle.end = at;
    return cycle;
}

bool CheckScene(Findings& findings, int kind, int scene, SceneFacts* facts) {
    // Sets the game's slot, kind and scene number to this scene before the game's loader runs.
    currentSlot = 0;
    slotRecords[0].kind = kind;
    sceneNumber = scene;
    char path[1000];
    std::snprintf(path, sizeof path, ScenePathFormat, SceneKindFolders[kind], scene);
    *facts = SceneFacts{kind, scene, path, {}, {}, {}, 0};
    switch (LoadScript()) {
    case ScriptLoad::Loaded:
        break;
    case ScriptLoad::Missing:
        Report(findings, path, 0, "cannot be read");
        return false;
    case ScriptLoad::Empty:
        Report(findings, path, 0, "holds no script");
        return false;
    case ScriptLoad::TooLong:
        Report(findings, path, 0,
               "keeps " + std::to_string(ScriptBufferSize) +
                   " bytes or more without comments and line breaks");
        return false;
    }
    std::vector<unsigned char> raw;
    // The raw file is read again for the encoding check, because the loaded buffer lacks comments
    // and line breaks.
    ReadContentFile(path, &raw, TextFileCap);
    const bool misencoded =
        ReportFileWide(findings, path, EncodingProblems(std::string(raw.begin(), raw.end())));
    Walk w{findings, *facts, {}, misencoded};
    const int length = interpreter.scriptLength;
    bool afterCommand = false;
    for (int at = 0; at < length;) {
        if (AtCommand(at)) {
            const Cycle cycle = ParseCycle(at);
            for (const Cycle::Problem& p : cycle.problems)
                Report(findings, facts->path, ScriptLine(p.position), p.message);
            for (const ParsedCommand& c : cycle.commands)
                CheckCommand(w, c);
            at = cycle.end;
            // An unknown keyword produces a cycle with no commands, so the text after it is not
            // tested as a glued keyword.
            afterCommand = !cycle.commands.empty();
            continue;
        }
        // Text is typed two bytes at a time: an odd count before "@@" types its first "@",
        // and the command's name after it.
        const int next = FindMarker(at, NextCommandMarker);
        const int end = next < 0 ? length : next;
        CheckText(w, at, end);
        if (afterCommand)
            CheckGluedKeyword(w, at, end);
        afterCommand = false;
        // For example, 3 bytes "abc" before "@@" type "ab", then "c@", so the "@@" is lost.
        if (next >= 0 && (next - at) % 2 != 0)
            Report(findings, facts->path, ScriptLine(next),
                   "text before \"@@\" has an odd number of bytes: the command is typed as text");
        at = end;
    }
    for (int line : w.openLoops)
        Report(findings, facts->path, line, "\"loop_s\" is never closed by \"loop_e\"");
    // An "ec" also ends a scene, so only a scene that has neither "ee" nor "ec" is reported.
    if (facts->endLine == 0 && facts->chains.empty())
        Report(findings, facts->path, 0, "has neither \"ee\" nor \"ec\": the scene never ends");
    // Follows every way through the loaded script to check text widths and to fill layerPictures,
    // so it must run while this scene is still the one loaded.
    FollowSceneWays(findings, facts);
    return true;
}

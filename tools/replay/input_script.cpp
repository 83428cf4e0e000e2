/*
 * Turns the replay runner's input files into a list of HeadlessInput events and turns events back
 * into lines. ParseInputScript splits the text into lines, drops carriage returns and comments,
 * and hands each line to ParseLine. ParseLine appends one event, or three for a click.
 * ParseInputScript then checks the frame of the first event the line added against the run's
 * length. FormatInputEvent writes one event back in the same syntax, so a click returns as
 * separate move, press and release lines.
 */
#include "input_script.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

bool ParseInt(const std::string& word, int* value) {
    if (word.empty())
        return false;
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    // *end must be the terminator, which rejects trailing text such as "12px". The bounds of plus
    // or minus one billion keep the value within int.
    if (*end != 0 || v < -1000000000L || v > 1000000000L)
        return false;
    *value = static_cast<int>(v);
    return true;
}

// Buttons are the bits 1, 2 and 4; FormatInputEvent writes any value other than 2 or 4 as "left".
bool ParseButton(const std::string& word, int* button) {
    if (word == "left")
        *button = 1;
    else if (word == "right")
        *button = 2;
    else if (word == "middle")
        *button = 4;
    else
        return false;
    return true;
}

// One line's events (a click is two); false when the line is malformed.
bool ParseLine(const std::string& line, std::vector<HeadlessInput>* out) {
    std::istringstream words(line);
    std::string frameWord, event;
    int frame;
    // A line must start with a non-negative frame and an event word; for example, "-3 move 1 2" is
    // refused here.
    if (!(words >> frameWord >> event) || !ParseInt(frameWord, &frame) || frame < 0)
        return false;
    std::vector<std::string> args;
    for (std::string w; words >> w;)
        args.push_back(w);
    // The fields are filled as frame, type, x, y, value and text. Branches below overwrite only
    // the fields their event uses.
    HeadlessInput e{frame, HeadlessInputType::Move, 0, 0, 0, ""};
    auto want = [&](size_t n) { return args.size() == n; };
    if (event == "move" || event == "click" || event == "rclick") {
        if (!want(2) || !ParseInt(args[0], &e.x) || !ParseInt(args[1], &e.y))
            return false;
        out->push_back(e);
        // For example, "10 click 5 6" gives a move to 5,6 at frame 10, a press of button 1 at 10
        // and its release at 11.
        if (event != "move") {
            const int button = event == "click" ? 1 : 2;
            out->push_back(HeadlessInput{frame, HeadlessInputType::Press, 0, 0, button, ""});
            out->push_back(HeadlessInput{frame + 1, HeadlessInputType::Release, 0, 0, button, ""});
        }
        return true;
    }
    if (event == "press" || event == "release") {
        e.type = event == "press" ? HeadlessInputType::Press : HeadlessInputType::Release;
        if (!want(1) || !ParseButton(args[0], &e.value))
            return false;
    } else if (event == "key-down" || event == "key-up") {
        e.type = event == "key-down" ? HeadlessInputType::KeyDown : HeadlessInputType::KeyUp;
        // Key codes must lie from 0 to 255.
        if (!want(1) || !ParseInt(args[0], &e.value) || e.value < 0 || e.value > 255)
            return false;
    } else if (event == "text") {
        e.type = HeadlessInputType::Text;
        // The text is the rest of the line after one space.
        const size_t at = line.find("text") + 4;
        if (at >= line.size() || line[at] != ' ')
            return false;
        e.text = line.substr(at + 1);
    } else if (event == "compose") {
        // The composition is the rest of the line after the clause's start and length.
        e.type = HeadlessInputType::Compose;
        // x holds the start and y the length; both must be non-negative, and any further words
        // belong to the text.
        if (args.size() < 2 || !ParseInt(args[0], &e.x) || !ParseInt(args[1], &e.y) || e.x < 0 ||
            e.y < 0)
            return false;
        std::istringstream rest(line);
        std::string skip;
        // Skips the frame, event, start and length as words, then keeps the rest after one space.
        // With nothing after the length, the text stays empty.
        rest >> skip >> skip >> skip >> skip;
        if (rest.get() == ' ')
            std::getline(rest, e.text);
    } else if (event == "enter" || event == "close") {
        e.type = event == "enter" ? HeadlessInputType::Enter : HeadlessInputType::Close;
        if (!want(0))
            return false;
    } else if (event == "focus") {
        e.type = HeadlessInputType::Focus;
        if (!want(1) || (args[0] != "on" && args[0] != "off"))
            return false;
        // value becomes 1 for "on" and 0 for "off".
        e.value = args[0] == "on";
    } else {
        return false;
    }
    // Every event except move and click is appended here, as one event per line.
    out->push_back(e);
    return true;
}

} // namespace

bool ParseInputScript(const std::string& text, int frameCount, std::vector<HeadlessInput>* events,
                      std::string* error) {
    std::istringstream lines(text);
    std::string line;
    // The line number counts every line, blank and comment lines included, so errors name the line
    // as it appears in the file.
    for (int number = 1; std::getline(lines, line); number++) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t hash = line.find('#');
        // Typed and composed text may hold '#'.
        const size_t textAt = std::min(line.find(" text "), line.find(" compose "));
        // A '#' before " text " or " compose " starts a comment, and one after them belongs to the
        // text. For example, "5 text a#b" keeps the '#', while "5 move 1 2 # note" loses "# note".
        if (hash != std::string::npos && (textAt == std::string::npos || hash < textAt))
            line.erase(hash);
        // Lines holding only blanks or only a comment are skipped.
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        // Only the line's first event is checked below, and it carries the frame written on the
        // line.
        const size_t before = events->size();
        if (!ParseLine(line, events)) {
            *error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
        // An event the run never reaches is a mistake in the script or in --frames. Frame
        // frameCount itself is reached: the window records what arrives as the run ends
        // there, and the twin takes it in the same way.
        if ((*events)[before].frame > frameCount) {
            *error = "line " + std::to_string(number) + ": frame " +
                     std::to_string((*events)[before].frame) + " is past --frames " +
                     std::to_string(frameCount);
            return false;
        }
    }
    return true;
}

std::string FormatInputEvent(const HeadlessInput& e) {
    const std::string frame = std::to_string(e.frame) + " ";
    // Used only by the press and release cases; 2 and 4 get their names, and any other value is
    // written as left.
    const std::string button = e.value == 2 ? "right" : e.value == 4 ? "middle" : "left";
    switch (e.type) {
    case HeadlessInputType::Move:
        return frame + "move " + std::to_string(e.x) + " " + std::to_string(e.y);
    case HeadlessInputType::Press:
        return frame + "press " + button;
    case HeadlessInputType::Release:
        return frame + "release " + button;
    case HeadlessInputType::KeyDown:
        return frame + "key-down " + std::to_string(e.value);
    case HeadlessInputType::KeyUp:
        return frame + "key-up " + std::to_string(e.value);
    case HeadlessInputType::Text:
        return frame + "text " + e.text;
    case HeadlessInputType::Compose:
        return frame + "compose " + std::to_string(e.x) + " " + std::to_string(e.y) +
               (e.text.empty() ? "" : " " + e.text);
    case HeadlessInputType::Enter:
        return frame + "enter";
    case HeadlessInputType::Close:
        return frame + "close";
    case HeadlessInputType::Focus:
        return frame + (e.value ? "focus on" : "focus off");
    }
    // Reached only for a type value outside the listed cases, giving just the frame and a space.
    return frame;
}

// What the checker found: one problem per file and line, each reported once.
#pragma once

#include <set>
#include <string>
#include <vector>

struct Finding {
    std::string file;    // the content path as the game names it ("KEMU\par\ev_pafu.csv")
    int line;            // 1 on; 0 when the problem is the file's as a whole, or a missing file
    std::string message; // UTF-8
};

struct Findings {
    std::vector<Finding> list;
    std::set<std::string> seen;
};

// Adds a problem unless the same one is already listed.
void Report(Findings& findings, const std::string& file, int line, const std::string& message);

// "file:line: message" (or "file: message" for line 0), one per line, in the order found.
std::string FindingsText(const Findings& findings);
// A JSON array of {"file", "line", "message"} objects.
std::string FindingsJson(const Findings& findings);

// A few bytes of Shift-JIS script or table text, quoted for a message in UTF-8.
std::string Quoted(const std::string& shiftJis);

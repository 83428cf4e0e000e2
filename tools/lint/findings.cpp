/*
 * Collects problems without repeats and renders them as text or JSON, turning each Shift-JIS file
 * name into UTF-8 on output. Report is the only way into list, and seen keeps it free of
 * duplicates.
 */
#include "findings.h"

#include "json.h"
#include "kit/base/sjis.h"

void Report(Findings& findings, const std::string& file, int line, const std::string& message) {
    // File, line and message joined by newlines form the identity, so the same message at another
    // line is listed again.
    const std::string key = file + '\n' + std::to_string(line) + '\n' + message;
    if (findings.seen.insert(key).second)
        findings.list.push_back(Finding{file, line, message});
}

std::string FindingsText(const Findings& findings) {
    std::string out;
    for (const Finding& f : findings.list) {
        out += Cp932ToUtf8(f.file.c_str());
        if (f.line > 0)
            out += ":" + std::to_string(f.line);
        out += ": " + f.message + "\n";
    }
    return out;
}

std::string FindingsJson(const Findings& findings) {
    std::string out = "[";
    for (const Finding& f : findings.list) {
        // A size above 1 means an element was written, so every element but the first gets a
        // leading comma.
        out += out.size() > 1 ? ",\n " : "\n ";
        out += "{\"file\": " + JsonString(Cp932ToUtf8(f.file.c_str())) +
               ", \"line\": " + std::to_string(f.line) + ", \"message\": " + JsonString(f.message) +
               "}";
    }
    out += findings.list.empty() ? "]\n" : "\n]\n";
    return out;
}

std::string Quoted(const std::string& shiftJis) {
    return "\"" + Cp932ToUtf8(shiftJis.c_str()) + "\"";
}

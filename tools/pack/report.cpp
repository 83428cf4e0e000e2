/*
 * Formats the packer's messages for a terminal, turning Shift-JIS archive names into printable
 * UTF-8.
 */
#include "report.h"

#include <cstdio>

#include "kit/base/sjis.h"
#include "kit/printable.h"

std::string EntryPath(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : "\\") + Printable(Cp932ToUtf8(name.c_str()));
    // An empty list, the archive's root, prints as a lone '\'.
    return out.empty() ? "\\" : out;
}

void Complain(const std::string& message) {
    std::fprintf(stderr, "funyamo-pack: %s\n", Printable(message).c_str());
}

/*
 * Walks the path byte by byte, opening a new name at each separator and copying a double-byte
 * character's lead byte and the byte after it together.
 */
#include "kit/base/game_path.h"

#include "kit/base/sjis.h"

std::vector<std::string> SplitGamePath(const char* path) {
    std::vector<std::string> names(1);
    for (size_t i = 0; path[i] != 0; i++) {
        const char c = path[i];
        if (c == '\\' || c == '/') {
            names.emplace_back();
            continue;
        }
        names.back() += c;
        if (IsCp932LeadByte(static_cast<unsigned char>(c)) && path[i + 1] != 0)
            names.back() += path[++i];
    }
    return names;
}

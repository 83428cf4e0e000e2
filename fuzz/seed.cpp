// fuzz_seed ARCHIVE: writes the archive unscrambled with the game's key to standard output.
#include <cstdio>
#include <vector>

#include "kit/archive/archive.h"

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    FILE* in = std::fopen(argv[1], "rb");
    if (!in)
        return 1;
    std::vector<unsigned char> bytes;
    for (int c; (c = std::fgetc(in)) != EOF;)
        bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(in);
    UnscrambleBytes(bytes.data(), bytes.size(), 0, DeriveArchiveKey(GameArchiveKey()));
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() ? 0 : 1;
}

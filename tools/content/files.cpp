/*
 * Reads whole files into byte vectors and writes a file only when its bytes differ.
 * WriteFileIfChanged first loads the current file with ReadWholeFile and compares it with the new
 * bytes.
 */
#include "files.h"

#include <cstdio>
#include <filesystem>

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    // The vector is cleared only once the file has opened, so a failed open leaves the caller's
    // bytes untouched.
    bytes.clear();
    unsigned char block[65536];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        bytes.insert(bytes.end(), block, block + got);
    }
    std::fclose(file);
    return true;
}

int WriteFileIfChanged(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::vector<unsigned char> old;
    // A missing or unreadable file counts as changed. Equal content returns 0 without opening the
    // file for writing, so its timestamp stays as it was.
    if (ReadWholeFile(path, old) && old == bytes) {
        return 0;
    }
    std::error_code error;
    // Any error here is ignored; a folder that could not be made shows up as the fopen failure
    // below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
        return -1;
    }
    size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
    // The close is checked too, because buffered data may only fail to reach the disk when the
    // file is flushed.
    bool closed = std::fclose(file) == 0;
    if (written != bytes.size() || !closed) {
        std::fprintf(stderr, "%s: write failed\n", path.c_str());
        return -1;
    }
    return 1;
}

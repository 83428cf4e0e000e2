/*
 * Gives each fuzz target a scratch folder of its own. EnterFuzzFolder makes a unique folder, moves
 * into it, registers its removal at exit and creates the requested subfolders. WriteBytes and
 * WriteSilentSoundEffects use relative paths, so they must run after it.
 */
#include "fuzz_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/media.h"

namespace {

// This buffer holds mkdtemp's template and then the real path, which RemoveFolder reads at exit.
char folder[4096];

void RemoveFolder() {
    const std::string command = std::string("rm -rf '") + folder + "'";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", folder);
}

} // namespace

void EnterFuzzFolder(std::initializer_list<const char*> folders) {
    const char* parent = std::getenv("TMPDIR");
    // snprintf returns the full length it needed, so a result at or over the buffer size means the
    // path was cut.
    const int length = std::snprintf(folder, sizeof folder, "%s/funyamo-fuzz-XXXXXX",
                                     parent && parent[0] ? parent : "/tmp");
    if (length < 0 || static_cast<size_t>(length) >= sizeof folder || !mkdtemp(folder) ||
        chdir(folder) != 0)
        std::abort();
    std::atexit(RemoveFolder);
    // The folders are made in the given order, so a parent must come before its child. A folder
    // that already exists aborts the target.
    for (const char* dir : folders)
        if (mkdir(dir, 0755) != 0)
            std::abort();
}

void WriteBytes(const char* path, const void* bytes, size_t size) {
    FILE* f = std::fopen(path, "wb");
    // With size 0 nothing is written, leaving an empty file.
    if (!f || (size > 0 && std::fwrite(bytes, 1, size, f) != size))
        std::abort();
    std::fclose(f);
}

void WriteSilentSoundEffects() {
    unsigned char wav[44 + 441] = {'R', 'I', 'F',  'F',  36 + 185, 1,   0,    0,    'W', 'A', 'V',
                                   'E', 'f', 'm',  't',  ' ',      16,  0,    0,    0,   1,   0,
                                   1,   0,   0x44, 0xAC, 0,        0,   0x44, 0xAC, 0,   0,   1,
                                   0,   8,   0,    'd',  'a',      't', 'a',  0xB9, 1,   0,   0};
    // The same 485-byte file is written under every effect number from 0 to SoundEffectCount - 1.
    for (int i = 0; i < SoundEffectCount; i++) {
        char path[64];
        std::snprintf(path, sizeof path, "PAMU/se/se_%d.wav", i);
        WriteBytes(path, wav, sizeof wav);
    }
}

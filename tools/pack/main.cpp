// funyamo-pack: makes the archives the game reads in place of its content folders.
//   funyamo-pack pack DIR [-o OUT] [--key K] [--store]   DIR becomes OUT (DIR.PKX)
//   funyamo-pack unpack ARCHIVE -o DIR [--key K]
//   funyamo-pack list ARCHIVE [--key K]
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "archive/pack.h"
#include "folder.h"
#include "frame/platform/files.h"
#include "unpack.h"

namespace {

struct Arguments {
    std::string command;
    std::string input;
    std::string output;
    std::string key = FUNYAMO_ARCHIVE_KEY;
    bool store = false;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: funyamo-pack pack DIR [-o OUT] [--key K] [--store]\n"
                 "       funyamo-pack unpack ARCHIVE -o DIR [--key K]\n"
                 "       funyamo-pack list ARCHIVE [--key K]\n"
                 "The key defaults to \"%s\", the game's; an empty key means none.\n",
                 FUNYAMO_ARCHIVE_KEY);
    return 2;
}

bool Parse(int argc, char** argv, Arguments* args) {
    if (argc < 3)
        return false;
    args->command = argv[1];
    args->input = argv[2];
    for (int i = 3; i < argc; i++) {
        const std::string a = argv[i];
        if ((a == "-o" || a == "--key") && i + 1 < argc)
            (a == "-o" ? args->output : args->key) = argv[++i];
        else if (a == "--store" && args->command == "pack")
            args->store = true;
        else
            return false;
    }
    return args->command == "pack" || args->command == "list" ||
           (args->command == "unpack" && !args->output.empty());
}

// Counts the files of a tree, for the progress line.
void Measure(const PackItem& item, size_t* files) {
    for (const PackItem& child : item.children) {
        if (child.directory)
            Measure(child, files);
        else
            ++*files;
    }
}

bool ReadWholeFile(const PackItem& item, std::vector<unsigned char>* bytes) {
    return ReadDiskFile(item.source, bytes);
}

int Pack(const Arguments& args) {
    std::string folder = args.input;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const std::string output = args.output.empty() ? folder + ".PKX" : args.output;
    PackItem root;
    std::string error;
    if (!ReadFolderTree(folder, &root, &error)) {
        std::fprintf(stderr, "funyamo-pack: %s\n", error.c_str());
        return 1;
    }
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        std::fprintf(stderr, "funyamo-pack: cannot write %s: %s\n", output.c_str(),
                     std::strerror(errno));
        return 1;
    }
    size_t files = 0;
    Measure(root, &files);
    // Large trees report how far they are, at most a few times a second.
    const bool showProgress = files >= 200;
    size_t done = 0;
    uint64_t bytesIn = 0, bytesOut = 0;
    auto lastReport = std::chrono::steady_clock::now();
    PackCallbacks io;
    io.read = ReadWholeFile;
    io.write = [fd](uint64_t offset, const unsigned char* bytes, size_t count) {
        for (size_t written = 0; written < count;) {
            const ssize_t n =
                pwrite(fd, bytes + written, count - written, static_cast<off_t>(offset + written));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            written += static_cast<size_t>(n);
        }
        return true;
    };
    io.packed = [&](const PackItem&, uint64_t size, uint64_t stored) {
        done++;
        bytesIn += size;
        bytesOut += stored;
        const auto now = std::chrono::steady_clock::now();
        if (showProgress && (now - lastReport > std::chrono::milliseconds(250) || done == files)) {
            std::fprintf(stderr, "packing: %zu/%zu files, %.1f MB -> %.1f MB\n", done, files,
                         bytesIn / 1048576.0, bytesOut / 1048576.0);
            lastReport = now;
        }
    };
    PackOptions options;
    options.store = args.store;
    options.key = args.key;
    const bool ok = WriteArchive(root, options, io, &error);
    if (close(fd) != 0 || !ok) {
        std::fprintf(stderr, "funyamo-pack: %s\n", ok ? "cannot write the archive" : error.c_str());
        unlink(output.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!Parse(argc, argv, &args))
        return Usage();
    const char* key = args.key.empty() ? nullptr : args.key.c_str();
    if (args.command == "pack")
        return Pack(args);
    if (args.command == "unpack")
        return UnpackArchive(args.input, args.output, key);
    return ListArchive(args.input, key);
}

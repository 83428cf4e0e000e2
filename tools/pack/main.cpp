// funyamo-pack: makes the archives the game reads in place of its content folders.
//   funyamo-pack pack DIR [-o OUT] [--key K] [--store]   DIR becomes OUT (DIR.PKX beside it)
//   funyamo-pack unpack ARCHIVE -o DIR [--key K]
//   funyamo-pack list ARCHIVE [--key K]
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "archive_writer/pack.h"
#include "folder.h"
#include "kit/archive/archive.h"
#include "kit/files.h"
#include "report.h"
#include "unpack.h"

namespace {

struct Arguments {
    std::string command;
    std::string input;
    std::string output;
    std::string key = GameArchiveKey();
    bool store = false;
};

// The help text; the manual page's options are made from it.
void PrintUsage(FILE* out) {
    std::fprintf(out,
                 "usage: funyamo-pack pack DIR [-o OUT] [--key K] [--store]\n"
                 "       funyamo-pack unpack ARCHIVE -o DIR [--key K]\n"
                 "       funyamo-pack list ARCHIVE [--key K]\n"
                 "Makes the archives the game reads in place of its content folders, lists\n"
                 "their members and unpacks them. Exit code 0 when all went well, 1 when a\n"
                 "file or member could not be handled, 2 on a usage error.\n"
                 "\n"
                 "  -o OUT             pack: the archive to write (default DIR.PKX beside the\n"
                 "                     folder; never inside it); unpack: the folder to write\n"
                 "  --key K            the key string (default \"%s\", the game's; an empty\n"
                 "                     key means none)\n"
                 "  --store            pack without compressing\n"
                 "  --help             this text\n",
                 GameArchiveKey());
}

int Usage() {
    PrintUsage(stderr);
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
    // Whole, however large: the writer refuses a member over the game's limit by its size.
    return ReadDiskFile(item.source, bytes, FileCap{SIZE_MAX, false});
}

// The folder's own path, without links, "." or "..".
std::string RealPath(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    const std::string out = real ? real : "";
    std::free(real);
    return out;
}

// Where the archive of a folder goes: OUT when given, else beside the folder, named after
// it with the extension the game looks for ("pack ." in PAMU writes ../PAMU.PKX). False
// when it would lie inside the folder it packs.
bool ArchivePath(const std::string& folder, const std::string& output, std::string* path,
                 std::string* error) {
    const std::string real = RealPath(folder);
    if (real.empty() || real == "/") {
        *error = "no folder to pack beside: " + folder;
        return false;
    }
    *path = output.empty() ? real + ".PKX" : output;
    const size_t slash = path->rfind('/');
    const std::string where = RealPath(slash == std::string::npos ? "."
                                       : slash == 0               ? "/"
                                                                  : path->substr(0, slash));
    if (where == real || where.compare(0, real.size() + 1, real + "/") == 0) {
        *error = "the archive would lie inside the folder it packs: " + *path;
        return false;
    }
    return true;
}

int Pack(const Arguments& args) {
    std::string output;
    std::string error;
    PackItem root;
    if (!ArchivePath(args.input, args.output, &output, &error) ||
        !ReadFolderTree(args.input, &root, &error)) {
        Complain(error);
        return 1;
    }
    // Written aside and put in place whole, so that a failed run leaves the old archive.
    const std::string partial = output + ".part";
    const int fd = open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        Complain("cannot write " + partial + ": " + std::strerror(errno));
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
    if (close(fd) != 0 || !ok || rename(partial.c_str(), output.c_str()) != 0) {
        Complain(ok ? "cannot write " + output + ": " + std::strerror(errno) : error);
        unlink(partial.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        PrintUsage(stdout);
        return 0;
    }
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

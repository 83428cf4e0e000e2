// The cost of the archive lookup on each content open: a game folder with plain PAMU and
// KEMU folders (no archives), inside a parent folder that holds 0 or 10,000 other entries.
// A plain open (lookup off) reads the same file beside it.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/backend.h"
#include "kit/kit.h"

namespace {

constexpr const char* kPath = "PAMU\\se\\se_3.wav";

void WriteSmallFile(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fputs("RIFF....WAVEfmt ", f);
        std::fclose(f);
    }
}

// The folders live beside this program rather than in /tmp, which other programs change
// all the time: a folder changed within the last two seconds is read again on each open.
std::string benchRoot;

void RemoveFolders() {
    if (!benchRoot.empty())
        std::system(("rm -rf '" + benchRoot + "'").c_str());
}

// The game folder inside a parent of `entries` other entries; made once, and then left
// alone long enough to count as settled.
std::string GameFolder(int entries) {
    if (benchRoot.empty()) {
        char self[4096];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        std::string dir = n > 0 ? std::string(self, static_cast<size_t>(n)) : ".";
        std::string root = dir.substr(0, dir.rfind('/')) + "/lookup-XXXXXX";
        if (!mkdtemp(root.data()))
            return std::string();
        benchRoot = root;
        std::atexit(RemoveFolders);
        for (int count : {0, 10000}) {
            const std::string parent = benchRoot + "/parent_" + std::to_string(count);
            mkdir(parent.c_str(), 0777);
            for (int i = 0; i < count; i++)
                WriteSmallFile(parent + "/entry_" + std::to_string(i) + ".dat");
            const std::string game = parent + "/game";
            for (const char* dir : {"", "/PAMU", "/PAMU/se", "/KEMU"})
                mkdir((game + dir).c_str(), 0777);
            WriteSmallFile(game + "/PAMU/se/se_3.wav");
        }
        sleep(3);
    }
    return benchRoot + "/parent_" + std::to_string(entries) + "/game";
}

void OpenAndClose(benchmark::State& state, int lookup) {
    char* previous = getcwd(nullptr, 0);
    const std::string game = GameFolder(static_cast<int>(state.range(0)));
    if (game.empty() || chdir(game.c_str()) != 0) {
        state.SkipWithError("cannot make the folders");
        std::free(previous);
        return;
    }
    SetArchiveExtension("PKX");
    SetArchiveLookup(lookup);
    for (auto _ : state) {
        const int file = OpenDataFile(kPath);
        if (file == 0) {
            state.SkipWithError("the file does not open");
            break;
        }
        benchmark::DoNotOptimize(ReadDataChar(file));
        CloseDataFile(file);
    }
    SetArchiveLookup(0);
    ReleaseAllDataFiles();
    if (chdir(previous) != 0)
        state.SkipWithError("cannot go back to the working folder");
    std::free(previous);
}

void BM_PlainOpen(benchmark::State& state) {
    OpenAndClose(state, 0);
}
BENCHMARK(BM_PlainOpen)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_OpenWithArchiveLookup(benchmark::State& state) {
    OpenAndClose(state, 1);
}
BENCHMARK(BM_OpenWithArchiveLookup)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

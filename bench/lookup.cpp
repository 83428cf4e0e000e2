// The cost of the archive lookup on each content open: a game folder with plain PAMU and
// KEMU folders (no archives), inside a parent folder that holds 0 or 10,000 other entries.
// A plain open (lookup off) reads the same file beside it.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/platform/backend.h"
#include "frame/platform/kit.h"

namespace {

constexpr const char* kPath = "PAMU\\se\\se_3.wav";

void WriteSmallFile(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fputs("RIFF....WAVEfmt ", f);
        std::fclose(f);
    }
}

// A parent folder with `entries` files and the game folder "game" inside it, made the
// working folder for the life of the object.
class BenchFolder {
  public:
    explicit BenchFolder(int entries) {
        char name[] = "/tmp/funyamo-bench-XXXXXX";
        previous_ = getcwd(nullptr, 0);
        if (!mkdtemp(name))
            return;
        parent_ = name;
        for (int i = 0; i < entries; i++)
            WriteSmallFile(parent_ + "/entry_" + std::to_string(i) + ".dat");
        const std::string game = parent_ + "/game";
        for (const char* dir : {"", "/PAMU", "/PAMU/se", "/KEMU"})
            mkdir((game + dir).c_str(), 0777);
        WriteSmallFile(game + "/PAMU/se/se_3.wav");
        ok_ = chdir(game.c_str()) == 0;
    }
    ~BenchFolder() {
        ReleaseAllDataFiles();
        if (previous_ && chdir(previous_) == 0 && !parent_.empty())
            std::system(("rm -rf " + parent_).c_str());
        std::free(previous_);
    }
    bool ok() const { return ok_; }

  private:
    char* previous_ = nullptr;
    std::string parent_;
    bool ok_ = false;
};

void OpenAndClose(benchmark::State& state, int lookup) {
    BenchFolder folder(static_cast<int>(state.range(0)));
    if (!folder.ok()) {
        state.SkipWithError("cannot make the folders");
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

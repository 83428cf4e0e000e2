// Archive reading speed on one mixed body of content (script text, a picture, a sound):
// member decompression against zlib inflate of the same bytes, unscrambling, and the
// packed size against deflate at gzip's level 6.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "archive_writer/pack.h"
#include "kit/archive/archive.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Script-like Shift-JIS text: commands, names and lines of kana from a small vocabulary.
void AddScript(std::mt19937& random, Bytes* out) {
    // The picker below takes random() % 16, so the list must keep exactly 16 entries, or that
    // modulus must change with it.
    static const char* const words[] = {"ch_load_",
                                        "bg_flag",
                                        "wait",
                                        "se",
                                        "ee",
                                        "\x82\xD3\x82\xC9\x82\xE1\x82\xE0",
                                        "\x82\xA8\x82\xCD\x82\xE6\x82\xA4",
                                        "\x81\x42",
                                        "\x82\xCB\x82\xA6",
                                        "10",
                                        "240",
                                        "pafu",
                                        "popuru",
                                        "nuiru",
                                        "\x81\x75",
                                        "\x81\x76"};
    // Each of the 60000 lines holds 2 to 7 words (2 plus 0 to 5). The words are separated by
    // spaces, and the last one is followed by '\r' and then '\n', so every line ends in CRLF.
    for (int line = 0; line < 60000; line++) {
        const int n = 2 + static_cast<int>(random() % 6);
        for (int w = 0; w < n; w++) {
            const std::string word = words[random() % 16];
            out->insert(out->end(), word.begin(), word.end());
            out->push_back(w + 1 < n ? ' ' : '\r');
        }
        out->push_back('\n');
    }
}

// A 640 by 480 24-bit picture: gradients, flat shapes and a little noise.
void AddPicture(std::mt19937& random, Bytes* out) {
    // This adds 640 * 480 * 3 = 921600 bytes. Tiles of 80 by 60 where (x / 80 + y / 60) % 3 == 0
    // become flat (0, 255, 0); elsewhere every channel stays below 256 (at most 213 + 3, 239 and
    // 223), so no cast wraps.
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            const bool shape = (x / 80 + y / 60) % 3 == 0;
            const int noise = static_cast<int>(random() % 4);
            out->push_back(static_cast<unsigned char>(shape ? 0 : x / 3 + noise));
            out->push_back(static_cast<unsigned char>(shape ? 255 : y / 2));
            out->push_back(static_cast<unsigned char>(shape ? 0 : (x + y) / 5));
        }
}

// Two seconds of a 16-bit tone with noise: barely compressible, as sounds are.
void AddSound(std::mt19937& random, Bytes* out) {
    // This adds 88200 samples of two bytes each, 176400 bytes in all, with the low byte first.
    for (int i = 0; i < 88200; i++) {
        const int v = static_cast<int>(8000 * std::sin(i * 0.05)) + static_cast<int>(random() % 64);
        out->push_back(static_cast<unsigned char>(v));
        out->push_back(static_cast<unsigned char>(v >> 8));
    }
}

// The generators share the one mt19937 seeded with 7 and draw from it in call order. Reordering
// the three Add calls therefore changes every byte and every reported ratio.
struct Corpus {
    Bytes plain;
    Bytes block;    // ours
    Bytes deflated; // zlib level 6
    Corpus() {
        std::mt19937 random(7);
        AddScript(random, &plain);
        AddPicture(random, &plain);
        AddSound(random, &plain);
        CompressBlock(plain.data(), plain.size(), &block);
        // compressBound gives zlib's worst-case output size. compress2 overwrites size with the
        // bytes it actually wrote, and the second resize trims the vector to that length.
        uLongf size = compressBound(static_cast<uLong>(plain.size()));
        deflated.resize(size);
        compress2(deflated.data(), &size, plain.data(), static_cast<uLong>(plain.size()), 6);
        deflated.resize(size);
    }
};

// The function-local static is built on first use and shared by every benchmark, so generating and
// compressing the corpus never falls inside a timed loop.
const Corpus& TheCorpus() {
    static const Corpus corpus;
    return corpus;
}

void SetSizes(benchmark::State& state, size_t compressed) {
    const Corpus& c = TheCorpus();
    // Throughput counts the uncompressed size for each iteration, whichever side is timed. The
    // ratio is packed size over plain size, so lower means smaller.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.plain.size()));
    state.counters["input_MB"] = c.plain.size() / 1e6;
    state.counters["ratio"] = static_cast<double>(compressed) / c.plain.size();
}

void BM_DecompressBlock(benchmark::State& state) {
    const Corpus& c = TheCorpus();
    // The buffer is exactly the plain size, and the check below demands the full count back.
    Bytes out(c.plain.size());
    for (auto _ : state) {
        const int64_t n = DecompressBlock(c.block.data(), c.block.size(), out.data(), out.size());
        benchmark::DoNotOptimize(n);
        if (n != static_cast<int64_t>(c.plain.size()))
            state.SkipWithError("decompression failed");
    }
    SetSizes(state, c.block.size());
}
BENCHMARK(BM_DecompressBlock)->Unit(benchmark::kMillisecond);

void BM_ZlibInflate(benchmark::State& state) {
    const Corpus& c = TheCorpus();
    Bytes out(c.plain.size());
    for (auto _ : state) {
        // The size is reset every iteration because uncompress overwrites it with the number of
        // bytes it produced.
        uLongf size = static_cast<uLongf>(out.size());
        const int result =
            uncompress(out.data(), &size, c.deflated.data(), static_cast<uLong>(c.deflated.size()));
        benchmark::DoNotOptimize(result);
        if (result != Z_OK || size != c.plain.size())
            state.SkipWithError("inflate failed");
    }
    SetSizes(state, c.deflated.size());
}
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);

// Over the corpus (mostly in cache) and over 64 MB (bound by memory).
void BM_UnscrambleBytes(benchmark::State& state) {
    // An argument of 0 copies the corpus; any other argument is a buffer of that many bytes, all
    // set to 1. The bytes are unscrambled in place on every iteration.
    Bytes bytes =
        state.range(0) ? Bytes(static_cast<size_t>(state.range(0)), 1) : TheCorpus().plain;
    // The key is derived once, outside the timed loop.
    const ArchiveKey key = DeriveArchiveKey(GameArchiveKey());
    for (auto _ : state) {
        UnscrambleBytes(bytes.data(), bytes.size(), 5, key);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
// 64 << 20 is 67108864 bytes.
BENCHMARK(BM_UnscrambleBytes)->Arg(0)->Arg(64 << 20)->Unit(benchmark::kMillisecond);

// Packing time, and the packed size against gzip -6 (deflate level 6 plus gzip's 18 bytes
// of header and trailer).
void BM_CompressBlock(benchmark::State& state) {
    const Corpus& c = TheCorpus();
    // The block is reused, and the sizes reported come from the last iteration.
    Bytes block;
    for (auto _ : state)
        CompressBlock(c.plain.data(), c.plain.size(), &block);
    SetSizes(state, block.size());
    state.counters["packed_bytes"] = static_cast<double>(block.size());
    // compress2 writes the zlib format, which is deflate plus 6 bytes of header and trailer.
    // Swapping those 6 bytes for gzip's 18 gives, for example, 1000 zlib bytes becoming 1012.
    state.counters["gzip6_bytes"] = static_cast<double>(c.deflated.size() - 6 + 18);
}
// Exactly two iterations run.
BENCHMARK(BM_CompressBlock)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();

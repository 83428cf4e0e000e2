/*
 * Compresses a buffer into one block. The block has a header with the uncompressed count, the
 * block's own size and an escape byte, then a stream in which every byte is a literal except the
 * escape byte. The escape byte begins either a back-reference or, when doubled, a literal escape.
 * CompressBlock picks the least frequent byte as escape and walks the input with hash chains:
 * Insert records each position and FindMatch scans older positions with the same hash. It then
 * makes a one-step lazy check before PutMatch writes a reference. Positions are inserted in
 * increasing order, so each chain runs from newest to oldest.
 */
#include <algorithm>
#include <cstring>

#include "archive_writer/pack.h"
#include "kit/archive/archive.h"
#include "kit/base/little_endian.h"

namespace {

constexpr size_t kMinMatch = 4;
// The code byte carries five bits of length - 4 and an optional byte carries eight more, so the
// extra length is at most 8191.
constexpr size_t kMaxMatch = 8195; // 4 + 31 + (255 << 5)
// A distance is stored as distance - 1, which fits in three bytes up to 2^24.
constexpr size_t kMaxDistance = size_t{1} << 24;
constexpr int kHashBits = 17;
// Each position checks at most 96 candidates, which bounds the time spent on very repetitive
// input.
constexpr int kChainDepth = 96;
// A match this long is taken without looking at older candidates.
constexpr size_t kNiceLength = 512;

uint32_t Load32(const unsigned char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

uint32_t Hash(const unsigned char* p) {
    // The top kHashBits bits of the product form the index, always below 2^17, the size of head.
    return (Load32(p) * 2654435761u) >> (32 - kHashBits);
}

size_t DistanceBytes(size_t distance) {
    // Because distance - 1 is stored, one byte covers distances 1 to 256, so 256 takes 1 byte and
    // 257 takes 2.
    return distance <= 0x100 ? 1 : distance <= 0x10000 ? 2 : 3;
}

// Bytes of the code of a reference.
int MatchCost(size_t length, size_t distance) {
    // The cost is the escape byte and the code byte, one more for lengths of 36 or above, plus the
    // distance bytes; length 40 at distance 300 costs 5, a gain of 35.
    return static_cast<int>(2 + (length - kMinMatch >= 32) + DistanceBytes(distance));
}

size_t MatchLength(const unsigned char* a, const unsigned char* b, size_t limit) {
    size_t n = 0;
    // Eight bytes are compared at once; on a little-endian host the trailing zero bits of x ^ y,
    // divided by 8, give how many leading bytes are equal.
    while (n + 8 <= limit) {
        uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y)
            return n + static_cast<size_t>(__builtin_ctzll(x ^ y) / 8);
        n += 8;
    }
    while (n < limit && a[n] == b[n])
        n++;
    return n;
}

struct Match {
    size_t length;
    size_t distance;
    int gain; // bytes saved against writing the span as literals
};

// Hash chains over the input: head[h] and prev[position] hold position + 1, 0 for none.
struct Chains {
    std::vector<uint32_t> head;
    std::vector<uint32_t> prev;
    // prev has a power-of-two size and is indexed by position & mask, so its slots are reused
    // every window positions.
    size_t mask;
};

void Insert(Chains& c, const unsigned char* in, size_t pos) {
    const uint32_t h = Hash(in + pos);
    c.prev[pos & c.mask] = c.head[h];
    c.head[h] = static_cast<uint32_t>(pos + 1);
}

Match FindMatch(const Chains& c, const unsigned char* in, size_t pos, size_t count) {
    Match best = {0, 0, 0};
    // Fewer than four bytes left means no reference is possible, and a match may not run past the
    // end of the input.
    const size_t limit = std::min(kMaxMatch, count - pos);
    if (limit < kMinMatch)
        return best;
    uint32_t candidate = c.head[Hash(in + pos)];
    for (int depth = 0; candidate != 0 && depth < kChainDepth; depth++) {
        const size_t from = candidate - 1;
        const size_t distance = pos - from;
        // A candidate that is not older than pos, or lies beyond the reachable distance, ends the
        // walk, because a reused slot can lead anywhere.
        if (from >= pos || distance > kMaxDistance)
            break;
        // A candidate can only win by matching one byte past the best length so far.
        if (in[from + best.length] == in[pos + best.length]) {
            const size_t length = MatchLength(in + from, in + pos, limit);
            if (length >= kMinMatch) {
                // Gain sets the ranking, so a slightly shorter but nearer match can beat a longer
                // one that costs more bytes.
                const int gain = static_cast<int>(length) - MatchCost(length, distance);
                if (gain > best.gain)
                    best = {length, distance, gain};
                // A long enough match, or one reaching the limit, cannot be beaten by enough to
                // justify walking further.
                if (length >= kNiceLength || length == limit)
                    break;
            }
        }
        candidate = c.prev[from & c.mask];
    }
    return best;
}

void PutLiteral(std::vector<unsigned char>* out, unsigned char b, unsigned char escape) {
    out->push_back(b);
    // A literal equal to the escape is doubled so the reader can tell it from the start of a
    // reference.
    if (b == escape)
        out->push_back(escape);
}

void PutMatch(std::vector<unsigned char>* out, size_t length, size_t distance,
              unsigned char escape) {
    // Example: length 40 at distance 300 gives extra 36, d 299 and 2 distance bytes.
    const size_t extra = length - kMinMatch;
    const size_t d = distance - 1;
    const size_t distanceBytes = DistanceBytes(distance);
    // The code's bits: length low bits 3-7, bit 2 for an extra length byte, bits 0-1 the
    // distance size; codes at or above the escape are written one higher.
    unsigned code =
        static_cast<unsigned>((extra & 31) << 3 | (extra >= 32 ? 4 : 0) | (distanceBytes - 1));
    // Codes run from 0 to 254, so the shift stays within a byte and a code never equals the
    // escape, which keeps a doubled escape meaning a literal.
    if (code >= escape)
        code++;
    out->push_back(escape);
    out->push_back(static_cast<unsigned char>(code));
    if (extra >= 32)
        out->push_back(static_cast<unsigned char>(extra >> 5));
    for (size_t i = 0; i < distanceBytes; i++)
        out->push_back(static_cast<unsigned char>(d >> (8 * i)));
}

} // namespace

void CompressBlock(const unsigned char* in, size_t count, std::vector<unsigned char>* block) {
    size_t frequency[256] = {};
    for (size_t i = 0; i < count; i++)
        frequency[in[i]]++;
    // min_element returns the first of the rarest bytes, and a byte missing from the input costs
    // no doubling at all.
    const unsigned char escape =
        static_cast<unsigned char>(std::min_element(frequency, frequency + 256) - frequency);

    block->clear();
    block->reserve(count + count / 128 + 64);
    // Room for the header is reserved now and filled once the final size is known.
    block->resize(kBlockHeaderSize);
    Chains chains;
    size_t window = 1;
    // The window is the smallest power of two not below min(count, 16 MB), and at least 1; count
    // 1000 gives 1024 and mask 1023.
    while (window < std::min(count, kMaxDistance))
        window <<= 1;
    chains.head.assign(size_t{1} << kHashBits, 0);
    chains.prev.assign(window, 0);
    chains.mask = window - 1;

    // Positions whose four bytes can be hashed.
    const size_t hashable = count >= kMinMatch ? count - kMinMatch + 1 : 0;
    size_t pos = 0;
    Match match = pos < hashable ? FindMatch(chains, in, pos, count) : Match{0, 0, 0};
    while (pos < count) {
        if (match.gain <= 0) {
            PutLiteral(block, in[pos], escape);
            if (pos < hashable)
                Insert(chains, in, pos);
            pos++;
            match = pos < hashable ? FindMatch(chains, in, pos, count) : Match{0, 0, 0};
            continue;
        }
        // Lazy matching: a better reference starting one byte later wins over this one.
        Insert(chains, in, pos);
        // Inserting pos first lets the search at pos + 1 find a match at distance 1.
        const Match next = pos + 1 < hashable ? FindMatch(chains, in, pos + 1, count) : Match{};
        // The current byte becomes a literal, and the later match is weighed again at the next
        // step.
        if (next.gain > match.gain) {
            PutLiteral(block, in[pos], escape);
            pos++;
            match = next;
            continue;
        }
        PutMatch(block, match.length, match.distance, escape);
        const size_t end = pos + match.length;
        // The positions a reference covers are still inserted, so later matches can point into
        // them.
        for (pos++; pos < end; pos++)
            if (pos < hashable)
                Insert(chains, in, pos);
        match = pos < hashable ? FindMatch(chains, in, pos, count) : Match{0, 0, 0};
    }
    // The header holds the uncompressed count at 0, the total block size including the header at
    // 4, and the escape at 8; the reader checks the first field against the entry's size.
    PutLe32(block->data(), static_cast<uint32_t>(count));
    PutLe32(block->data() + 4, static_cast<uint32_t>(block->size()));
    (*block)[8] = escape;
}

// Time, chance and the calendar.
#include "kit/backend.h"
#include "kit/draw.h"
#include "kit/kit.h"

#include <algorithm>
#include <ctime>

namespace {

// xoshiro256**: small, fast and with no visible pattern at the sizes the game draws.
uint64_t randomState[4];

uint64_t Rotl(uint64_t x, int k) {
    return x << k | x >> (64 - k);
}

uint64_t NextRandom() {
    const uint64_t result = Rotl(randomState[1] * 5, 7) * 9;
    const uint64_t t = randomState[1] << 17;
    randomState[2] ^= randomState[0];
    randomState[3] ^= randomState[1];
    randomState[1] ^= randomState[2];
    randomState[0] ^= randomState[3];
    randomState[2] ^= t;
    randomState[3] = Rotl(randomState[3], 45);
    return result;
}

} // namespace

void SeedRandom(uint64_t seed) {
    // splitmix64 spreads one seed over the four words.
    for (uint64_t& word : randomState) {
        seed += 0x9E3779B97F4A7C15ull;
        uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        word = z ^ (z >> 31);
    }
}

int RandomUpTo(int n) {
    if (n <= 0)
        return 0;
    // Rejection keeps every value of 0..n equally likely.
    const uint64_t range = static_cast<uint64_t>(n) + 1;
    const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    uint64_t r;
    do {
        r = NextRandom();
    } while (r >= limit);
    return static_cast<int>(r % range);
}

int GetTickMs() {
    return backend ? static_cast<int>(backend->nowMs() & 0x7FFFFFFF) : 0;
}

int TickDifference(int later, int earlier) {
    return static_cast<int>((static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier)) &
                            0x7FFFFFFF);
}

int WaitMs(int ms) {
    if (!backend)
        return 0;
    // A wait inside a frame (the frame's own, between drawing and presenting) first hands the
    // frame's changes over, so that once it ends only showing the frame remains.
    if (frameOpen)
        HandOverFrameChanges();
    // Messages are pumped between slices of a frame's length, not every millisecond: each
    // wake-up costs the process, and a frame's wait (16 ms at most) is a single sleep with
    // nothing between its end and the frame being shown.
    const int slice = 16;
    const uint32_t start = backend->nowMs();
    for (int elapsed; (elapsed = static_cast<int>(backend->nowMs() - start)) < ms;) {
        backend->sleepMs(std::min(ms - elapsed, slice));
        if (static_cast<int>(backend->nowMs() - start) < ms && ProcessWindowMessages() != 0)
            break;
    }
    return 0;
}

int GetLocalDateTime(DateTime* out) {
    if (!out)
        return -1;
    if (!backend) {
        *out = DateTime{};
        return -1;
    }
    backend->localTime(out);
    return 0;
}

DateTime DateTimeAfter(const DateTime& start, long long seconds) {
    std::tm t = {};
    t.tm_year = start.year - 1900;
    t.tm_mon = start.month - 1;
    t.tm_mday = start.day;
    t.tm_hour = start.hour;
    t.tm_min = start.minute;
    t.tm_sec = start.second;
    const time_t later = timegm(&t) + static_cast<time_t>(seconds);
    gmtime_r(&later, &t);
    return DateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

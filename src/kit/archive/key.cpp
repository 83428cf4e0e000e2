#include <cstring>

#include "kit/archive/archive.h"

#ifndef FUNYAMO_ARCHIVE_KEY
#error "FUNYAMO_ARCHIVE_KEY is set by the build"
#endif

namespace {

// The byte every key position starts from when there is no key string.
constexpr unsigned char kFillByte = 0xA5;
// The fallback key, twelve of this byte, used without the per-position steps.
constexpr unsigned char kFallbackByte = 0x3C;

enum KeyOp { Keep, Complement, SwapHalves, Rotate3, XorConstant };

// The step of each key position: one or two operations, the constant for XorConstant.
struct KeyStep {
    KeyOp first;
    KeyOp second;
    unsigned char constant;
};
const KeyStep keySteps[12] = {
    {Complement, Keep, 0x00},     {SwapHalves, Keep, 0x00},        {Rotate3, Keep, 0x00},
    {XorConstant, Keep, 0x6B},    {Complement, Rotate3, 0x00},     {SwapHalves, XorConstant, 0x3D},
    {Rotate3, XorConstant, 0xA7}, {Complement, SwapHalves, 0x00},  {XorConstant, Rotate3, 0x52},
    {SwapHalves, Rotate3, 0x00},  {XorConstant, SwapHalves, 0xE4}, {Rotate3, XorConstant, 0xC9},
};

unsigned char Apply(KeyOp op, unsigned char b, unsigned char constant) {
    switch (op) {
    case Complement:
        return static_cast<unsigned char>(~b);
    case SwapHalves:
        return static_cast<unsigned char>(b << 4 | b >> 4);
    case Rotate3:
        return static_cast<unsigned char>(b << 3 | b >> 5);
    case XorConstant:
        return static_cast<unsigned char>(b ^ constant);
    case Keep:
        break;
    }
    return b;
}

} // namespace

const char* GameArchiveKey() {
    return FUNYAMO_ARCHIVE_KEY;
}

ArchiveKey DeriveArchiveKey(const char* keyString) {
    ArchiveKey key;
    const size_t length = keyString ? std::strlen(keyString) : 0;
    for (size_t i = 0; i < 12; i++)
        key.bytes[i] = length == 0 ? kFillByte : static_cast<unsigned char>(keyString[i % length]);
    for (size_t i = 0; i < 12; i++) {
        const KeyStep& step = keySteps[i];
        key.bytes[i] =
            Apply(step.second, Apply(step.first, key.bytes[i], step.constant), step.constant);
    }
    return key;
}

ArchiveKey FallbackArchiveKey() {
    ArchiveKey key;
    std::memset(key.bytes, kFallbackByte, sizeof key.bytes);
    return key;
}

void UnscrambleBytes(unsigned char* bytes, size_t count, uint64_t fileOffset,
                     const ArchiveKey& key) {
    // A run of the key starting at this offset, long enough that the loop over whole runs
    // works on a fixed-size block the compiler turns into wide exclusive-ors.
    constexpr size_t kRun = 96; // a multiple of 12 and of 32
    unsigned char run[kRun];
    const size_t phase = static_cast<size_t>(fileOffset % 12);
    for (size_t i = 0; i < kRun; i++)
        run[i] = key.bytes[(phase + i) % 12];
    size_t done = 0;
    for (; done + kRun <= count; done += kRun)
        for (size_t i = 0; i < kRun; i++)
            bytes[done + i] ^= run[i];
    for (size_t i = 0; done + i < count; i++)
        bytes[done + i] ^= run[i];
}

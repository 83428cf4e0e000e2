#include <algorithm>
#include <cstring>

#include "kit/archive/archive.h"
#include "kit/base/little_endian.h"

namespace {

// Copies a back-reference of length bytes from distance bytes back; a distance shorter than
// the length repeats the last distance bytes. The caller has checked both against the
// output written so far and the room left; `room` is the room left after out.
inline unsigned char* CopyMatch(unsigned char* out, size_t distance, size_t length, size_t room) {
    const unsigned char* from = out - distance;
    if (distance >= 8 && room >= length + 8) {
        // Eight bytes at a time, possibly past the end of the reference (but inside the
        // output, overwritten by what follows): each chunk's source lies wholly before it.
        for (size_t done = 0; done < length; done += 8)
            std::memcpy(out + done, from + done, 8);
        return out + length;
    }
    if (distance >= length) {
        std::memcpy(out, from, length);
        return out + length;
    }
    if (distance == 1) {
        std::memset(out, *from, length);
        return out + length;
    }
    // The copied span is periodic in the distance, so it can double as its own source.
    unsigned char* end = out + length;
    while (out < end) {
        const size_t n = std::min(static_cast<size_t>(end - out), static_cast<size_t>(out - from));
        std::memcpy(out, from, n);
        out += n;
    }
    return end;
}

int64_t Corrupt(const char** problem, const char* what) {
    if (problem)
        *problem = what;
    return -1;
}

} // namespace

int64_t DecompressBlock(const unsigned char* block, size_t blockBytes, unsigned char* output,
                        size_t capacity, const char** problem) {
    if (blockBytes < kBlockHeaderSize)
        return Corrupt(problem, "the block is shorter than its 9-byte header");
    const uint32_t size = ReadLe32(block);
    const uint32_t blockSize = ReadLe32(block + 4);
    if (blockSize < kBlockHeaderSize || blockSize > blockBytes)
        return Corrupt(problem, "the block's own size disagrees with the bytes it has");
    if (size > capacity)
        return Corrupt(problem, "the block expands to more than the room given");
    const unsigned char escape = block[8];
    const unsigned char* in = block + kBlockHeaderSize;
    const unsigned char* const inEnd = block + blockSize;
    unsigned char* out = output;
    unsigned char* const outEnd = output + size;
    while (in < inEnd) {
        const void* found = std::memchr(in, escape, static_cast<size_t>(inEnd - in));
        const unsigned char* literalEnd = found ? static_cast<const unsigned char*>(found) : inEnd;
        const size_t literals = static_cast<size_t>(literalEnd - in);
        if (literals > static_cast<size_t>(outEnd - out))
            return Corrupt(problem, "the block gives more bytes than its header says");
        std::memcpy(out, in, literals);
        out += literals;
        in = literalEnd;
        if (in == inEnd)
            break;
        if (inEnd - in < 2)
            return Corrupt(problem, "a code is cut off at the end of the block");
        unsigned code = in[1];
        in += 2;
        if (code == escape) {
            if (out == outEnd)
                return Corrupt(problem, "the block gives more bytes than its header says");
            *out++ = escape;
            continue;
        }
        if (code > escape)
            code--;
        size_t length = (code >> 3) + 4;
        if (code & 4) {
            if (in == inEnd)
                return Corrupt(problem, "a code is cut off at the end of the block");
            length += static_cast<size_t>(*in++) << 5;
        }
        const unsigned distanceBytes = (code & 3) + 1;
        if (distanceBytes == 4)
            return Corrupt(problem, "a reference has a distance size code of 3");
        if (static_cast<size_t>(inEnd - in) < distanceBytes)
            return Corrupt(problem, "a code is cut off at the end of the block");
        size_t distance = in[0];
        if (distanceBytes >= 2)
            distance |= static_cast<size_t>(in[1]) << 8;
        if (distanceBytes == 3)
            distance |= static_cast<size_t>(in[2]) << 16;
        distance++;
        in += distanceBytes;
        const size_t room = static_cast<size_t>(outEnd - out);
        if (distance > static_cast<size_t>(out - output))
            return Corrupt(problem, "a reference reaches before the start of the output");
        if (length > room)
            return Corrupt(problem, "the block gives more bytes than its header says");
        out = CopyMatch(out, distance, length, room);
    }
    return out == outEnd ? static_cast<int64_t>(size)
                         : Corrupt(problem, "the block gives fewer bytes than its header says");
}

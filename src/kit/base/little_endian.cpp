/*
 * Reads and writes little-endian integers one byte at a time, so results depend on neither the
 * machine's byte order nor alignment; the 64-bit forms are built from two 32-bit halves.
 */
#include "kit/base/little_endian.h"

uint16_t ReadLe16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t ReadLe32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint64_t ReadLe64(const unsigned char* p) {
    // The high half is widened to 64 bits before its shift by 32.
    return ReadLe32(p) | static_cast<uint64_t>(ReadLe32(p + 4)) << 32;
}

void PutLe16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void PutLe32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; i++)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

void PutLe64(unsigned char* p, uint64_t v) {
    PutLe32(p, static_cast<uint32_t>(v));
    PutLe32(p + 4, static_cast<uint32_t>(v >> 32));
}

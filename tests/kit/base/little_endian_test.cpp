#include <gtest/gtest.h>

#include <cstring>

#include "kit/base/little_endian.h"

// Bytes with the top bit set in every position, where a value promoted to int would spread
// its sign or overflow.
TEST(LittleEndian, FieldsReadAndPutLowByteFirst) {
    const unsigned char bytes[8] = {0x01, 0x80, 0xFF, 0x7F, 0xFE, 0x00, 0x10, 0x9A};
    EXPECT_EQ(ReadLe16(bytes), 0x8001u);
    EXPECT_EQ(ReadLe16(bytes + 1), 0xFF80u);
    EXPECT_EQ(ReadLe32(bytes), 0x7FFF8001u);
    EXPECT_EQ(ReadLe32(bytes + 1), 0xFE7FFF80u);
    EXPECT_EQ(ReadLe64(bytes), 0x9A1000FE7FFF8001u);

    unsigned char out[8];
    std::memset(out, 0xAA, sizeof out);
    PutLe16(out, 0x8001);
    EXPECT_EQ(std::memcmp(out, bytes, 2), 0);
    EXPECT_EQ(out[2], 0xAA) << "a 16-bit field writes two bytes";
    PutLe32(out, 0x7FFF8001u);
    EXPECT_EQ(std::memcmp(out, bytes, 4), 0);
    EXPECT_EQ(out[4], 0xAA) << "a 32-bit field writes four bytes";
    PutLe64(out, 0x9A1000FE7FFF8001u);
    EXPECT_EQ(std::memcmp(out, bytes, 8), 0);
    // A negative game value (slot and settings fields are signed) keeps its bits.
    PutLe32(out, static_cast<uint32_t>(-2));
    EXPECT_EQ(static_cast<int32_t>(ReadLe32(out)), -2);
}

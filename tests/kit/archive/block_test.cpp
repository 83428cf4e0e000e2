// Compressed blocks: the decoder on hand-made code streams, and the compressor's output
// decoded back.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "archive_writer/pack.h"
#include "kit/archive/archive.h"
#include "kit/archive/format.h"
#include "kit/base/little_endian.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Block(uint32_t size, unsigned char escape, const Bytes& stream) {
    // Decoded size at offset 0, block length (header plus stream) at 4, escape byte at 8, then the
    // stream as given.
    Bytes block(kBlockHeaderSize);
    PutLe32(block.data(), size);
    PutLe32(block.data() + 4, static_cast<uint32_t>(kBlockHeaderSize + stream.size()));
    block[8] = escape;
    block.insert(block.end(), stream.begin(), stream.end());
    return block;
}

Bytes Repeat(const Bytes& piece, size_t times) {
    Bytes out;
    for (size_t i = 0; i < times; i++)
        out.insert(out.end(), piece.begin(), piece.end());
    return out;
}

int64_t Decode(const Bytes& block, Bytes* out, size_t capacity) {
    // The output buffer is exactly capacity bytes; it is then cut to the count returned, or
    // emptied when the decoder returns -1.
    out->assign(capacity, 0);
    const int64_t n = DecompressBlock(block.data(), block.size(), out->data(), capacity);
    out->resize(n < 0 ? 0 : static_cast<size_t>(n));
    return n;
}

TEST(DecompressBlock, DecodesEachKindOfCode) {
    Bytes ramp(300);
    // Values i % 200 stay below 0xF0, so no ramp byte is read as the escape.
    for (size_t i = 0; i < ramp.size(); i++)
        ramp[i] = static_cast<unsigned char>(i % 200);
    Bytes rampThenRef = ramp;
    rampThenRef.push_back(0xF0);
    // Code 1 has length bits 0 (length 4) and distance size code 1, a two-byte distance; 0x2B,
    // 0x01 is 299, read as distance 300, so the last four bytes repeat the ramp's first four.
    rampThenRef.insert(rampThenRef.end(), {0x01, 0x2B, 0x01}); // length 4, distance 300
    Bytes rampTwice = ramp;
    rampTwice.insert(rampTwice.end(), ramp.begin(), ramp.begin() + 4);
    struct Case {
        const char* what;
        Bytes block;
        Bytes expected;
    };
    // In the pair-repeat case code 16 is 2 << 3 (length 6) and distance byte 1 is distance 2, so
    // "ab" plus six bytes gives eight. With escape 0x30, code 0x31 is read as 0x30 (48), length
    // 10, giving 'y' and ten copies. With escape 0x10, 253 is read as 252: low bits 31 and flag 4,
    // so an extra length byte follows.
    const Case cases[] = {
        {"literals", Block(3, 0xF0, {'a', 'b', 'c'}), {'a', 'b', 'c'}},
        {"escaped escape byte", Block(2, 0xF0, {0xF0, 0xF0, 'x'}), {0xF0, 'x'}},
        // code 6 << 3: length 10, one distance byte 0: distance 1
        {"distance 1 length 10 repeats the last byte", Block(11, 0xF0, {'a', 0xF0, 48, 0}),
         Bytes(11, 'a')},
        {"distance 2 repeats a pair",
         Block(8, 0xF0, {'a', 'b', 0xF0, 16, 1}),
         {'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b'}},
        // escape 0: every code is written one higher
        {"codes above the escape are one higher", Block(5, 0x00, {'x', 0x00, 0x01, 0x00}),
         Bytes(5, 'x')},
        {"code equal to escape after the shift", Block(11, 0x30, {'y', 0x30, 0x31, 0x00}),
         Bytes(11, 'y')},
        // low bits 31, extra length byte 2: length 4 + 31 + 64 = 99
        {"extra length byte", Block(100, 0x10, {'z', 0x10, 253, 2, 0}), Bytes(100, 'z')},
        {"two-byte distance", Block(304, 0xF0, rampThenRef), rampTwice},
    };
    for (const Case& c : cases) {
        Bytes out;
        EXPECT_EQ(Decode(c.block, &out, c.expected.size()), static_cast<int64_t>(c.expected.size()))
            << c.what;
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST(DecompressBlock, ThreeByteDistanceReachesFar) {
    Bytes stream(70000);
    std::mt19937 random(5);
    for (unsigned char& b : stream)
        b = static_cast<unsigned char>(random() % 200); // no escape byte 0xF0
    Bytes expected = stream;
    expected.insert(expected.end(), stream.begin(), stream.begin() + 20);
    // length 20 (16 << 3), distance size code 2, distance 70000 = field 69999
    stream.insert(stream.end(), {0xF0, static_cast<unsigned char>(16 << 3 | 2), 0x6F, 0x11, 0x01});
    Bytes out;
    EXPECT_EQ(Decode(Block(70020, 0xF0, stream), &out, 70020), 70020);
    EXPECT_EQ(out, expected);
}

TEST(DecompressBlock, RejectsCorruptBlocks) {
    struct Case {
        const char* what;
        Bytes block;
        size_t capacity;
    };
    Bytes longBlock = Block(3, 0xF0, {'a', 'b', 'c'});
    PutLe32(longBlock.data() + 4, 100);
    Bytes shortBlock = Block(0, 0xF0, {});
    PutLe32(shortBlock.data() + 4, 8);
    // Notes on the less plain cases: code 4 sets the extra length flag but the stream ends; code 1
    // asks for a two-byte distance but one byte follows; code 48 means length 10, past a size of
    // 6; shortBlock claims 8 bytes, less than its own header; the last case is five bytes, too
    // short for a header.
    const Case cases[] = {
        {"reference before the start", Block(4, 0xF0, {0xF0, 0, 0}), 4},
        {"reference reaching before the start", Block(6, 0xF0, {'a', 0xF0, 0, 1}), 6},
        {"claims more output than the stream gives", Block(10, 0xF0, {'a', 'b', 'c'}), 10},
        {"stream gives more than the header says", Block(2, 0xF0, {'a', 'b', 'c'}), 3},
        {"reference passes the size", Block(6, 0xF0, {'a', 0xF0, 48, 0}), 11},
        {"cut off after the escape", Block(2, 0xF0, {'a', 0xF0}), 2},
        {"cut off before the extra length byte", Block(40, 0xF0, {'a', 0xF0, 4}), 40},
        {"cut off in the distance", Block(9, 0xF0, {'a', 0xF0, 1, 0}), 9},
        {"distance size code 3", Block(8, 0xF0, {'a', 'b', 'c', 'd', 0xF0, 3, 0, 0, 0}), 8},
        {"block size past the bytes given", longBlock, 3},
        {"block size below its header", shortBlock, 0},
        {"size above the room given", Block(3, 0xF0, {'a', 'b', 'c'}), 2},
        {"header cut off", Bytes{3, 0, 0, 0, 12}, 3},
    };
    for (const Case& c : cases) {
        Bytes out;
        EXPECT_EQ(Decode(c.block, &out, c.capacity), -1) << c.what;
    }
}

TEST(CompressBlock, DecodesBackToTheInputAndShrinksWhatRepeats) {
    std::mt19937 random(11);
    Bytes noise(100000);
    for (unsigned char& b : noise)
        b = static_cast<unsigned char>(random());
    Bytes everyByte;
    for (int i = 0; i < 4000; i++)
        everyByte.push_back(static_cast<unsigned char>(i * 37));
    Bytes farRepeat(200000);
    for (unsigned char& b : farRepeat)
        b = static_cast<unsigned char>(random());
    // Filler of 1 MiB between the two copies makes the only match for the second copy lie about
    // 1.2 MB back, reached only by a three-byte distance.
    Bytes filler(1 << 20, 0);
    for (unsigned char& b : filler)
        b = static_cast<unsigned char>(random());
    Bytes far = farRepeat;
    far.insert(far.end(), filler.begin(), filler.end());
    far.insert(far.end(), farRepeat.begin(), farRepeat.end()); // 1.2 MB back
    std::string text;
    for (int i = 0; i < 5000; i++)
        text += "line " + std::to_string(i * 7919 % 1000) + ": the creature naps\r\n";
    struct Case {
        const char* what;
        Bytes input;
        double maxRatio; // compressed / input
    };
    // Bounds are compressed size over input size, with the header allowed on top: "one byte" may
    // grow up to 20 times, noise by at most 1%, and "far repeat" must find the second copy to stay
    // under 0.9.
    const Case cases[] = {
        {"one byte", {'q'}, 20.0},
        {"short", {'a', 'b', 'c', 'a', 'b', 'c', 'a'}, 3.0},
        {"noise", noise, 1.01},
        {"every byte value", everyByte, 0.2},
        {"one long run", Bytes(1 << 20, 0), 0.001},
        {"period three", Repeat({1, 2, 3}, 50000), 0.001},
        {"far repeat", far, 0.9},
        {"text", Bytes(text.begin(), text.end()), 0.35},
    };
    for (const Case& c : cases) {
        Bytes block;
        CompressBlock(c.input.data(), c.input.size(), &block);
        EXPECT_LE(block.size(), c.maxRatio * c.input.size() + kBlockHeaderSize) << c.what;
        Bytes out;
        EXPECT_EQ(Decode(block, &out, c.input.size()), static_cast<int64_t>(c.input.size()))
            << c.what;
        // EXPECT_TRUE on == keeps megabytes of bytes out of a failure message.
        EXPECT_TRUE(out == c.input) << c.what;
    }
}

} // namespace

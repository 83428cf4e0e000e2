/*
 * Checks how DeriveArchiveKey turns a key string into 12 key bytes and how UnscrambleBytes uses
 * them. Strings that repeat to the same 12 letters, or that differ only past the twelfth, give one
 * key, and null and empty give the same key. Every byte position gets a distinct value even when
 * all letters are equal, while FallbackArchiveKey's 12 bytes share one value. Unscrambling XORs
 * each byte with the key byte at its absolute offset mod 12, so pieces unscrambled at their own
 * offsets match the whole, and a second pass restores the input.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "kit/archive/archive.h"

namespace {

// Keys are compared by their 12 bytes only.
bool SameKey(const ArchiveKey& a, const ArchiveKey& b) {
    return std::memcmp(a.bytes, b.bytes, 12) == 0;
}

TEST(ArchiveKey, KeyStringsThatRepeatToTheSameTwelveBytesGiveOneKey) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"tifrak", "tifraktifrak", true},        // 6 letters fill 0-5 and 6-11 alike
        {"abcdefghijklm", "abcdefghijkl", true}, // a 13th letter does not count
        {"abcd", "abcdabcdabcd", true},
        {nullptr, "", true}, // empty is no key string
        {"tifrak", "tifrax", false},
        {"abcdefghijkl", "abcdefghijkz", false}, // the 12th letter counts
        {nullptr, "a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameKey(DeriveArchiveKey(c.a), DeriveArchiveKey(c.b)), c.same)
            << (c.a ? c.a : "(none)") << " / " << c.b;
}

TEST(ArchiveKey, EveryPositionHasItsOwnStep) {
    // Each string repeats one letter, yet the key must hold 12 different bytes, so each position
    // adds its own step to the letter.
    for (const char* same : {"aaaaaaaaaaaa", "zzzzzzzzzzzz", "000000000000"}) {
        const ArchiveKey key = DeriveArchiveKey(same);
        EXPECT_EQ(std::set<unsigned char>(key.bytes, key.bytes + 12).size(), 12u) << same;
    }
    const ArchiveKey fallback = FallbackArchiveKey();
    EXPECT_EQ(std::set<unsigned char>(fallback.bytes, fallback.bytes + 12).size(), 1u);
    EXPECT_FALSE(SameKey(fallback, DeriveArchiveKey(nullptr)));
}

TEST(ArchiveKey, UnscramblingDependsOnlyOnEachByteOffset) {
    const ArchiveKey key = DeriveArchiveKey("tifrak");
    std::vector<unsigned char> plain(1000);
    for (size_t i = 0; i < plain.size(); i++)
        plain[i] = static_cast<unsigned char>(i * 7 + 3);
    // The last base passes 32 bits: 0x1'0000'0007 mod 12 is 11, so byte 0 uses key byte 11, where
    // keeping only the low 32 bits would give 7.
    for (uint64_t base : {uint64_t{0}, uint64_t{5}, uint64_t{0x1'0000'0007}}) {
        std::vector<unsigned char> whole = plain;
        UnscrambleBytes(whole.data(), whole.size(), base, key);
        for (size_t i = 0; i < whole.size(); i++)
            ASSERT_EQ(whole[i], plain[i] ^ key.bytes[(base + i) % 12]) << base << " " << i;
        // Pieces of any size scrambled at their own offsets agree with the whole.
        std::vector<unsigned char> pieces = plain;
        // Piece lengths run 1, 4, 13, 40, 121, 153, 38 and on, each n * 3 % 211 + 1, and std::min
        // cuts the last piece to what remains.
        for (size_t at = 0, n = 1; at < pieces.size(); at += n, n = n * 3 % 211 + 1)
            UnscrambleBytes(pieces.data() + at, std::min(n, pieces.size() - at), base + at, key);
        EXPECT_EQ(pieces, whole);
        // A second pass with the same base and key gives back the plain bytes, since each byte is
        // XORed twice with the same key byte.
        UnscrambleBytes(whole.data(), whole.size(), base, key);
        EXPECT_EQ(whole, plain);
    }
}

} // namespace

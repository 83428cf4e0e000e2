#include "kit/span_kernels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

// Without vector kernels the scalar writer draws everything, and the draw tests check it.
#if FUNYAMO_X86_KERNELS

namespace {

// x / 255 rounded.
uint32_t Div255(uint32_t x) {
    return (x + 127) / 255;
}

// The compositor's pixel rule: colour under the brightness, at the pixel's alpha times the
// blend opacity, over a frame pixel (whose alpha byte is always 0).
uint32_t Mixed(uint32_t src, uint32_t dst, uint32_t forceOpaque, const SpanFactors& f) {
    const uint32_t a = Div255(((src | forceOpaque) >> 24) * static_cast<uint32_t>(f.opacity));
    uint32_t out = 0;
    for (int c = 0; c < 3; c++) {
        const int shift = 8 * c; // blue first, as in the factors
        const uint32_t colour = Div255((src >> shift & 255) * static_cast<uint32_t>(f.bright[c]));
        out |= Div255(colour * a + (dst >> shift & 255) * (255 - a)) << shift;
    }
    return out;
}

SpanFactors Factors(int opacity, int red, int green, int blue) {
    SpanFactors f = {};
    f.opacity = static_cast<short>(opacity);
    for (int p = 0; p < 2; p++) {
        f.bright[4 * p] = static_cast<short>(blue);
        f.bright[4 * p + 1] = static_cast<short>(green);
        f.bright[4 * p + 2] = static_cast<short>(red);
        f.bright[4 * p + 3] = 255;
    }
    f.shade = red != 255 || green != 255 || blue != 255;
    return f;
}

} // namespace

// Every vector kernel the processor has, span by span against the pixel rule: every length
// up to 40 (whole groups and every short last group) at two alignments, all four blend and
// shade combinations and their extremes, keyed and forced opaque, over sources with long
// transparent and opaque runs (which kernels may pass over or copy) and with mixed alpha.
// What a kernel leaves to the scalar writer, and every pixel past the span, is untouched.
TEST(SpanKernelsTest, EveryKernelMixesLikeThePixelRule) {
    const SpanFactors factors[] = {Factors(255, 255, 255, 255), Factors(255, 200, 100, 50),
                                   Factors(180, 255, 255, 255), Factors(180, 200, 100, 50),
                                   Factors(0, 17, 255, 0),      Factors(1, 0, 255, 128),
                                   Factors(254, 254, 1, 255)};
    std::mt19937 random(12345);
    auto colour = [&]() { return static_cast<uint32_t>(random()) & 0xFFFFFF; };
    // Alpha by source pattern and position: mixed; transparent then opaque; opaque with a
    // transparent stretch; all transparent; mixed with the ends 0 and 255.
    auto alphaOf = [&](int pattern, int i) -> uint32_t {
        switch (pattern) {
        case 0:
            return random() & 255;
        case 1:
            return i < 19 ? 0 : 255;
        case 2:
            return i >= 16 && i < 33 ? 0 : 255;
        case 3:
            return 0;
        default:
            return i % 3 == 0 ? 0 : i % 3 == 1 ? 255 : random() & 255;
        }
    };
    constexpr int Most = 40, Guard = 20;
    for (SpanKernels kernels : {SpanKernels::Sse2, SpanKernels::Avx2, SpanKernels::Avx512}) {
        if (kernels > BestSpanKernels())
            continue;
        for (int pattern = 0; pattern < 5; pattern++) {
            std::vector<uint32_t> src(Most + Guard + 3), under(Most + Guard + 3);
            for (size_t i = 0; i < src.size(); i++) {
                src[i] = alphaOf(pattern, static_cast<int>(i)) << 24 | colour();
                under[i] = colour();
            }
            for (const SpanFactors& f : factors)
                for (uint32_t forceOpaque : {0u, 0xFF000000u})
                    for (int offset : {0, 3})
                        for (int n = 0; n <= Most; n++) {
                            SCOPED_TRACE(testing::Message()
                                         << "kernels " << static_cast<int>(kernels) << " pattern "
                                         << pattern << " opacity " << f.opacity << " red "
                                         << f.bright[2] << " forced " << (forceOpaque != 0)
                                         << " offset " << offset << " n " << n);
                            std::vector<uint32_t> dst = under;
                            const int done =
                                CompositeSpanVector(kernels, dst.data() + offset,
                                                    src.data() + offset, n, forceOpaque, f);
                            ASSERT_GE(done, 0);
                            ASSERT_LE(done, n);
                            if (kernels != SpanKernels::Sse2) {
                                ASSERT_EQ(done, n) << "the wide kernels take whole spans";
                            }
                            for (int i = 0; i < static_cast<int>(dst.size()); i++) {
                                const bool drawn = i >= offset && i < offset + done;
                                ASSERT_EQ(dst[i], drawn ? Mixed(src[i], under[i], forceOpaque, f)
                                                        : under[i])
                                    << "pixel " << i - offset;
                            }
                        }
        }
    }
}

#endif

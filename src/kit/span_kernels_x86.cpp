// The compositor's vector kernels for x86-64: the same arithmetic as the scalar writer in
// draw.cpp, four (SSE2), eight (AVX2) or sixteen (AVX-512) pixels at a time.
#include "kit/span_kernels.h"

#include <immintrin.h>

namespace {

// x / 255 rounded in each 16-bit lane, for lanes in 0..65025: the same rounding as Div255.
inline __m128i Div255Lanes(__m128i x) {
    const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Two pixels widened to 16-bit lanes: opacity from their alpha and the blend mode, colour
// under the brightness, mixed over the frame's two pixels.
inline __m128i MixTwo(__m128i src, __m128i dst, __m128i opacity, __m128i bright) {
    __m128i a = _mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    a = Div255Lanes(_mm_mullo_epi16(a, opacity));
    const __m128i colour = Div255Lanes(_mm_mullo_epi16(src, bright));
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return Div255Lanes(_mm_add_epi16(_mm_mullo_epi16(colour, a), _mm_mullo_epi16(dst, inv)));
}

// Four pixels at a time; the last few are left to the scalar writer.
int CompositeSpanSse2(uint32_t* dst, const uint32_t* src, int n, uint32_t forceOpaque,
                      const SpanFactors& f) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(forceOpaque));
    const __m128i opacity = _mm_set1_epi16(f.opacity);
    const __m128i bright = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f.bright));
    const __m128i rgbMask = _mm_set1_epi32(0x00FFFFFF);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), opaque);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo =
            MixTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), opacity, bright);
        const __m128i hi =
            MixTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), opacity, bright);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_and_si128(_mm_packus_epi16(lo, hi), rgbMask));
    }
    return i;
}

// The AVX2 and AVX-512 kernels share one way of mixing, with fewer steps than the SSE2 one:
//  - x / 255 rounded is the high half of (x + 128) * 257, one multiply.
//  - The mix c * a + d * (255 - a) is one multiply-add of byte pairs: with c and d moved
//    down by 128 into signed bytes, (a, 255 - a) . (c - 128, d - 128) is the mix less
//    128 * 255 (it lies in -32640..32385, so never saturates), and adding 128 * 255 and
//    Div255's 128 is adding 0x8000, a flip of the top bit.
//  - A pixel's opacity is worked out once, on its 32-bit lane, and spread to its channels
//    as the byte pair (a, 255 - a) by one shuffle.
// Unpacking and packing work within 128-bit lanes, so the low half of a vector of pixels
// holds pixels 0 and 1 of each such lane and the high half pixels 2 and 3; packing puts them
// back in order.

// The byte shuffles that spread the (a, 255 - a) pair at the bottom of pixels 0 and 1, or
// 2 and 3, of a 128-bit lane to the four 16-bit lanes of each.
#define FUNYAMO_PAIR_PICK(p, q)                                                                    \
    p, p + 1, p, p + 1, p, p + 1, p, p + 1, q, q + 1, q, q + 1, q, q + 1, q, q + 1

__attribute__((target("avx2"))) inline __m256i Div255Lanes8(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// The rounded mix of byte pairs w = (c - 128, d - 128) at byte pairs (a, 255 - a).
__attribute__((target("avx2"))) inline __m256i MixPairs8(__m256i pairs, __m256i w) {
    return _mm256_mulhi_epu16(
        _mm256_xor_si256(_mm256_maddubs_epi16(pairs, w), _mm256_set1_epi16(-0x8000)),
        _mm256_set1_epi16(257));
}

// Eight pixels of a span, s with the forced alpha already in; the frame's eight come from d8.
// Without a blend amount the opacity is the picture's alpha, and at full brightness the
// colour is the picture's own: those multiplications are left out, with the same results.
template <bool Blend, bool Shade>
__attribute__((target("avx2"))) inline __m256i MixEight(__m256i s, const uint32_t* d8,
                                                        __m256i opacity, __m256i bright) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i bias = _mm256_set1_epi8(-128);
    const __m256i alphas = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i rgbMask = _mm256_set1_epi32(0x00FFFFFF);
    // Opaque pixels at full blend are the picture's colours under the brightness.
    if (!Blend && _mm256_testc_si256(s, alphas)) {
        if (!Shade)
            return _mm256_andnot_si256(alphas, s);
        const __m256i lo = Div255Lanes8(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), bright));
        const __m256i hi = Div255Lanes8(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), bright));
        return _mm256_and_si256(_mm256_packus_epi16(lo, hi), rgbMask);
    }
    __m256i a = _mm256_srli_epi32(s, 24);
    if (Blend)
        a = Div255Lanes8(_mm256_mullo_epi16(a, opacity));
    const __m256i pairs =
        _mm256_or_si256(a, _mm256_slli_epi32(_mm256_xor_si256(a, _mm256_set1_epi32(255)), 8));
    const __m256i d =
        _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(d8)), bias);
    __m256i wLo, wHi;
    if (Shade) {
        const __m256i cLo = Div255Lanes8(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), bright));
        const __m256i cHi = Div255Lanes8(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), bright));
        wLo = _mm256_xor_si256(cLo, _mm256_unpacklo_epi8(bias, d));
        wHi = _mm256_xor_si256(cHi, _mm256_unpackhi_epi8(bias, d));
    } else {
        const __m256i c = _mm256_xor_si256(s, bias);
        wLo = _mm256_unpacklo_epi8(c, d);
        wHi = _mm256_unpackhi_epi8(c, d);
    }
    const __m256i pickLo = _mm256_setr_epi8(FUNYAMO_PAIR_PICK(0, 4), FUNYAMO_PAIR_PICK(0, 4));
    const __m256i pickHi = _mm256_setr_epi8(FUNYAMO_PAIR_PICK(8, 12), FUNYAMO_PAIR_PICK(8, 12));
    const __m256i lo = MixPairs8(_mm256_shuffle_epi8(pairs, pickLo), wLo);
    const __m256i hi = MixPairs8(_mm256_shuffle_epi8(pairs, pickHi), wHi);
    return _mm256_and_si256(_mm256_packus_epi16(lo, hi), rgbMask);
}

template <bool Blend, bool Shade>
__attribute__((target("avx2"))) void CompositeSpanAvx2(uint32_t* dst, const uint32_t* src, int n,
                                                       uint32_t forceOpaque, const SpanFactors& f) {
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(forceOpaque));
    const __m256i opacity = _mm256_set1_epi32(f.opacity);
    const __m256i bright =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(f.bright)));
    const __m256i alphas = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s =
            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), opaque);
        // Eight fully transparent pixels leave the frame as it is.
        if (_mm256_testz_si256(s, alphas))
            continue;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            MixEight<Blend, Shade>(s, dst + i, opacity, bright));
    }
    if (i < n) {
        // A short last group is loaded and stored under a mask; the missing pixels are
        // transparent and left alone.
        const __m256i keep =
            _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const __m256i s = _mm256_and_si256(
            _mm256_or_si256(_mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), keep),
                            opaque),
            keep);
        uint32_t d8[8];
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d8),
                            _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), keep));
        _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), keep,
                               MixEight<Blend, Shade>(s, d8, opacity, bright));
    }
}

// The same sixteen pixels at a time, on machines with AVX-512 (F and BW). GCC 12's AVX-512
// shifts and broadcasts start from a deliberately undefined vector, which its own warnings
// then take for an uninitialised one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#define FUNYAMO_AVX512 __attribute__((target("avx512f,avx512bw")))

FUNYAMO_AVX512 inline __m512i Div255Lanes16(__m512i x) {
    return _mm512_mulhi_epu16(_mm512_add_epi16(x, _mm512_set1_epi16(128)), _mm512_set1_epi16(257));
}

FUNYAMO_AVX512 inline __m512i MixPairs16(__m512i pairs, __m512i w) {
    return _mm512_mulhi_epu16(
        _mm512_xor_si512(_mm512_maddubs_epi16(pairs, w), _mm512_set1_epi16(-0x8000)),
        _mm512_set1_epi16(257));
}

// The pixels of src + i and dst + i that take is set for, at most sixteen.
template <bool Blend, bool Shade>
FUNYAMO_AVX512 inline void MixSixteen(uint32_t* d16, const uint32_t* s16, __mmask16 take,
                                      __m512i opaque, __m512i opacity, __m512i bright) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i bias = _mm512_set1_epi8(-128);
    const __m512i alphas = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    const __m512i rgbMask = _mm512_set1_epi32(0x00FFFFFF);
    const __m512i s = _mm512_or_si512(_mm512_maskz_loadu_epi32(take, s16), opaque);
    // Pixels that are fully transparent leave the frame as it is.
    take &= _mm512_test_epi32_mask(s, alphas);
    if (!take)
        return;
    // Opaque pixels at full blend are the picture's colours under the brightness.
    if (!Blend && (_mm512_cmpeq_epi32_mask(_mm512_and_si512(s, alphas), alphas) & take) == take) {
        __m512i colour = s;
        if (Shade) {
            const __m512i lo =
                Div255Lanes16(_mm512_mullo_epi16(_mm512_unpacklo_epi8(s, zero), bright));
            const __m512i hi =
                Div255Lanes16(_mm512_mullo_epi16(_mm512_unpackhi_epi8(s, zero), bright));
            colour = _mm512_packus_epi16(lo, hi);
        }
        _mm512_mask_storeu_epi32(d16, take, _mm512_and_si512(colour, rgbMask));
        return;
    }
    __m512i a = _mm512_srli_epi32(s, 24);
    if (Blend)
        a = Div255Lanes16(_mm512_mullo_epi16(a, opacity));
    const __m512i pairs =
        _mm512_or_si512(a, _mm512_slli_epi32(_mm512_xor_si512(a, _mm512_set1_epi32(255)), 8));
    const __m512i d = _mm512_xor_si512(_mm512_maskz_loadu_epi32(take, d16), bias);
    __m512i wLo, wHi;
    if (Shade) {
        const __m512i cLo =
            Div255Lanes16(_mm512_mullo_epi16(_mm512_unpacklo_epi8(s, zero), bright));
        const __m512i cHi =
            Div255Lanes16(_mm512_mullo_epi16(_mm512_unpackhi_epi8(s, zero), bright));
        wLo = _mm512_xor_si512(cLo, _mm512_unpacklo_epi8(bias, d));
        wHi = _mm512_xor_si512(cHi, _mm512_unpackhi_epi8(bias, d));
    } else {
        const __m512i c = _mm512_xor_si512(s, bias);
        wLo = _mm512_unpacklo_epi8(c, d);
        wHi = _mm512_unpackhi_epi8(c, d);
    }
    const __m512i pickLo = _mm512_broadcast_i32x4(_mm_setr_epi8(FUNYAMO_PAIR_PICK(0, 4)));
    const __m512i pickHi = _mm512_broadcast_i32x4(_mm_setr_epi8(FUNYAMO_PAIR_PICK(8, 12)));
    const __m512i lo = MixPairs16(_mm512_shuffle_epi8(pairs, pickLo), wLo);
    const __m512i hi = MixPairs16(_mm512_shuffle_epi8(pairs, pickHi), wHi);
    _mm512_mask_storeu_epi32(d16, take, _mm512_and_si512(_mm512_packus_epi16(lo, hi), rgbMask));
}

template <bool Blend, bool Shade>
FUNYAMO_AVX512 void CompositeSpanAvx512(uint32_t* dst, const uint32_t* src, int n,
                                        uint32_t forceOpaque, const SpanFactors& f) {
    const __m512i opaque = _mm512_set1_epi32(static_cast<int>(forceOpaque));
    const __m512i opacity = _mm512_set1_epi32(f.opacity);
    const __m512i bright =
        _mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(f.bright)));
    int i = 0;
    for (; i + 16 <= n; i += 16)
        MixSixteen<Blend, Shade>(dst + i, src + i, 0xFFFF, opaque, opacity, bright);
    if (i < n)
        MixSixteen<Blend, Shade>(dst + i, src + i, static_cast<__mmask16>((1u << (n - i)) - 1),
                                 opaque, opacity, bright);
}

#undef FUNYAMO_PAIR_PICK

// The four kernels of a vector width, by blend and shade.
using CompositeKernel = void (*)(uint32_t*, const uint32_t*, int, uint32_t, const SpanFactors&);
struct CompositeKernels {
    CompositeKernel plain, shade, blend, both;
};
const CompositeKernels avx2Kernels = {
    CompositeSpanAvx2<false, false>, CompositeSpanAvx2<false, true>, CompositeSpanAvx2<true, false>,
    CompositeSpanAvx2<true, true>};
const CompositeKernels avx512Kernels = {
    CompositeSpanAvx512<false, false>, CompositeSpanAvx512<false, true>,
    CompositeSpanAvx512<true, false>, CompositeSpanAvx512<true, true>};

// Picture coordinates fit in 32 bits, since pictures are at most 8192 pixels a side; the
// steps wrap in 32 bits as they may, the coordinates of the fetched pixels never do.
__attribute__((target("avx2"))) int GatherTurnedAvx2(uint32_t* span, const uint32_t* pixels,
                                                     int64_t width, int64_t u, int64_t du,
                                                     int64_t v, int64_t dv, int n) {
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i w = _mm256_set1_epi32(static_cast<int>(width));
    int t = 0;
    for (; t + 8 <= n; t += 8) {
        const __m256i us =
            _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u + du * t)),
                             _mm256_mullo_epi32(steps, _mm256_set1_epi32(static_cast<int>(du))));
        const __m256i vs =
            _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v + dv * t)),
                             _mm256_mullo_epi32(steps, _mm256_set1_epi32(static_cast<int>(dv))));
        const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(vs, 16), w),
                                               _mm256_srli_epi32(us, 16));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(span + t),
                            _mm256_i32gather_epi32(reinterpret_cast<const int*>(pixels), index, 4));
    }
    return t;
}

// Sixteen at a time, the last few under a mask.
FUNYAMO_AVX512 int GatherTurnedAvx512(uint32_t* span, const uint32_t* pixels, int64_t width,
                                      int64_t u, int64_t du, int64_t v, int64_t dv, int n) {
    const __m512i steps = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i w = _mm512_set1_epi32(static_cast<int>(width));
    const int du32 = static_cast<int>(du), dv32 = static_cast<int>(dv);
    __m512i us = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(u)),
                                  _mm512_mullo_epi32(steps, _mm512_set1_epi32(du32)));
    __m512i vs = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(v)),
                                  _mm512_mullo_epi32(steps, _mm512_set1_epi32(dv32)));
    const __m512i du16 = _mm512_slli_epi32(_mm512_set1_epi32(du32), 4);
    const __m512i dv16 = _mm512_slli_epi32(_mm512_set1_epi32(dv32), 4);
    for (int t = 0; t < n; t += 16) {
        const __mmask16 take =
            n - t >= 16 ? __mmask16(0xFFFF) : static_cast<__mmask16>((1u << (n - t)) - 1);
        const __m512i index = _mm512_add_epi32(_mm512_mullo_epi32(_mm512_srli_epi32(vs, 16), w),
                                               _mm512_srli_epi32(us, 16));
        _mm512_mask_storeu_epi32(
            span + t, take,
            _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), take, index, pixels, 4));
        us = _mm512_add_epi32(us, du16);
        vs = _mm512_add_epi32(vs, dv16);
    }
    return n;
}

#undef FUNYAMO_AVX512
#pragma GCC diagnostic pop

} // namespace

SpanKernels BestSpanKernels() {
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
        return SpanKernels::Avx512;
    return __builtin_cpu_supports("avx2") ? SpanKernels::Avx2 : SpanKernels::Sse2;
}

int CompositeSpanVector(SpanKernels kernels, uint32_t* dst, const uint32_t* src, int n,
                        uint32_t forceOpaque, const SpanFactors& f) {
    if (kernels == SpanKernels::Sse2)
        return CompositeSpanSse2(dst, src, n, forceOpaque, f);
    const CompositeKernels& k = kernels == SpanKernels::Avx512 ? avx512Kernels : avx2Kernels;
    const bool blend = f.opacity != 255;
    (blend ? (f.shade ? k.both : k.blend) : (f.shade ? k.shade : k.plain))(dst, src, n, forceOpaque,
                                                                           f);
    return n;
}

int GatherTurnedVector(SpanKernels kernels, uint32_t* span, const uint32_t* pixels, int64_t width,
                       int64_t u, int64_t du, int64_t v, int64_t dv, int n) {
    if (kernels == SpanKernels::Avx512)
        return GatherTurnedAvx512(span, pixels, width, u, du, v, dv, n);
    if (kernels == SpanKernels::Avx2)
        return GatherTurnedAvx2(span, pixels, width, u, du, v, dv, n);
    return 0;
}

// The compositor's vector kernels for x86-64: the same arithmetic as the scalar writer in
// draw.cpp, four (SSE2) or eight (AVX2) pixels at a time.
#include "kit/span_kernels.h"

#include <algorithm>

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

// The same eight pixels at a time, on machines that have AVX2.
__attribute__((target("avx2"))) inline __m256i Div255Lanes8(__m256i x) {
    const __m256i t = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Without a blend amount the opacity is the picture's alpha, and at full brightness the
// colour is the picture's own: those multiplications are left out, with the same results.
template <bool Blend, bool Shade>
__attribute__((target("avx2"))) inline __m256i MixFour(__m256i src, __m256i dst, __m256i opacity,
                                                       __m256i bright) {
    __m256i a = _mm256_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm256_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    if (Blend)
        a = Div255Lanes8(_mm256_mullo_epi16(a, opacity));
    const __m256i colour = Shade ? Div255Lanes8(_mm256_mullo_epi16(src, bright)) : src;
    const __m256i inv = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return Div255Lanes8(
        _mm256_add_epi16(_mm256_mullo_epi16(colour, a), _mm256_mullo_epi16(dst, inv)));
}

// Eight pixels of a span; the factors come in as vectors.
template <bool Blend, bool Shade>
__attribute__((target("avx2"))) inline void
MixEight(uint32_t* d8, const uint32_t* s8, __m256i opaque, __m256i opacity, __m256i bright) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i s =
        _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s8)), opaque);
    const __m256i alphas = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    // Eight fully transparent pixels leave the frame as it is.
    if (_mm256_testz_si256(s, alphas))
        return;
    // Eight opaque ones at full blend and brightness are the picture's own colours.
    if (!Blend && !Shade && _mm256_testc_si256(s, alphas)) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d8), _mm256_andnot_si256(alphas, s));
        return;
    }
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d8));
    // Unpacking and packing both work within 128-bit halves, so pixel order is kept.
    const __m256i lo = MixFour<Blend, Shade>(_mm256_unpacklo_epi8(s, zero),
                                             _mm256_unpacklo_epi8(d, zero), opacity, bright);
    const __m256i hi = MixFour<Blend, Shade>(_mm256_unpackhi_epi8(s, zero),
                                             _mm256_unpackhi_epi8(d, zero), opacity, bright);
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(d8),
        _mm256_and_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(0x00FFFFFF)));
}

template <bool Blend, bool Shade>
__attribute__((target("avx2"))) void CompositeSpanAvx2(uint32_t* dst, const uint32_t* src, int n,
                                                       uint32_t forceOpaque, const SpanFactors& f) {
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(forceOpaque));
    const __m256i opacity = _mm256_set1_epi16(f.opacity);
    const __m256i bright =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(f.bright)));
    int i = 0;
    for (; i + 8 <= n; i += 8)
        MixEight<Blend, Shade>(dst + i, src + i, opaque, opacity, bright);
    if (i < n) {
        // A short last group goes through a copy of eight, the missing pixels transparent.
        uint32_t s8[8] = {}, d8[8] = {};
        std::copy(src + i, src + n, s8);
        std::copy(dst + i, dst + n, d8);
        MixEight<Blend, Shade>(d8, s8, opaque, opacity, bright);
        std::copy(d8, d8 + (n - i), dst + i);
    }
}

} // namespace

// Picture coordinates fit in 32 bits, since pictures are at most 8192 pixels a side.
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

SpanKernels BestSpanKernels() {
    return __builtin_cpu_supports("avx2") ? SpanKernels::Avx2 : SpanKernels::Sse2;
}

int CompositeSpanVector(SpanKernels kernels, uint32_t* dst, const uint32_t* src, int n,
                        uint32_t forceOpaque, const SpanFactors& f) {
    if (kernels == SpanKernels::Sse2)
        return CompositeSpanSse2(dst, src, n, forceOpaque, f);
    const bool blend = f.opacity != 255;
    if (blend && f.shade)
        CompositeSpanAvx2<true, true>(dst, src, n, forceOpaque, f);
    else if (blend)
        CompositeSpanAvx2<true, false>(dst, src, n, forceOpaque, f);
    else if (f.shade)
        CompositeSpanAvx2<false, true>(dst, src, n, forceOpaque, f);
    else
        CompositeSpanAvx2<false, false>(dst, src, n, forceOpaque, f);
    return n;
}

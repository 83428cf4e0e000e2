// Inside the kit: the compositor's vector kernels, built where the processor family has them
// (x86-64: SSE2 everywhere, AVX2 and AVX-512 where the processor says so). Each gives the same
// pixels as the compositor's scalar writer and leaves to it what it does not take.
#pragma once

#include <cstdint>

// Ordered from slowest to fastest.
enum class SpanKernels { Scalar, Sse2, Avx2, Avx512 };

// The blend and brightness factors of a draw, in 16-bit lanes of two pixels (B, G, R, A).
struct SpanFactors {
    short opacity;
    short bright[8];
    bool shade; // a brightness below 255 in some channel
};

#if FUNYAMO_X86_KERNELS

// The fastest kernels this processor has.
SpanKernels BestSpanKernels();

// Draws the first pixels of a span of n (see CompositeSpan) with the given kernels and
// returns how many it drew.
int CompositeSpanVector(SpanKernels kernels, uint32_t* dst, const uint32_t* src, int n,
                        uint32_t forceOpaque, const SpanFactors& f);

// Fetches the first picture pixels along a row of a turned draw (see GatherTurned) with the
// given kernels and returns how many it fetched.
int GatherTurnedVector(SpanKernels kernels, uint32_t* span, const uint32_t* pixels, int64_t width,
                       int64_t u, int64_t du, int64_t v, int64_t dv, int n);

#else

// A build without vector kernels: the scalar writer draws everything.
inline SpanKernels BestSpanKernels() {
    return SpanKernels::Scalar;
}
inline int CompositeSpanVector(SpanKernels, uint32_t*, const uint32_t*, int, uint32_t,
                               const SpanFactors&) {
    return 0;
}
inline int GatherTurnedVector(SpanKernels, uint32_t*, const uint32_t*, int64_t, int64_t, int64_t,
                              int64_t, int64_t, int) {
    return 0;
}

#endif

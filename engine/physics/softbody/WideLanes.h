// WideLanes: AVX-512 helpers for the soft-body solver's side-by-side paths (engine-internal):
// 128-bit lanes and 256-bit halves out of a 512-bit register, and unpacks, in forms that write
// every lane (the plain intrinsics start from an undefined register, which GCC warns about).
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && defined(__SSE__)
#include <immintrin.h>

namespace engine {

/// _mm512_unpacklo_ps / _mm512_unpackhi_ps (within each 128-bit lane).
__attribute__((target("avx512f"))) inline __m512 UnpackLo(__m512 a, __m512 b) {
    return _mm512_mask_unpacklo_ps(a, 0xFFFF, a, b);
}
__attribute__((target("avx512f"))) inline __m512 UnpackHi(__m512 a, __m512 b) {
    return _mm512_mask_unpackhi_ps(a, 0xFFFF, a, b);
}
/// 128-bit lane `lane` (0-3).
__attribute__((target("avx512f"))) inline __m128 Lane(__m512 a, const int lane) {
    switch (lane) {
        case 0:
            return _mm512_mask_extractf32x4_ps(_mm_setzero_ps(), 0xF, a, 0);
        case 1:
            return _mm512_mask_extractf32x4_ps(_mm_setzero_ps(), 0xF, a, 1);
        case 2:
            return _mm512_mask_extractf32x4_ps(_mm_setzero_ps(), 0xF, a, 2);
        default:
            return _mm512_mask_extractf32x4_ps(_mm_setzero_ps(), 0xF, a, 3);
    }
}
/// 256-bit half `half` (0-1).
__attribute__((target("avx512f"))) inline __m256 Half(__m512 a, const int half) {
    const __m512d d = _mm512_castps_pd(a);
    return _mm256_castpd_ps(half == 0
                                ? _mm512_mask_extractf64x4_pd(_mm256_setzero_pd(), 0xF, d, 0)
                                : _mm512_mask_extractf64x4_pd(_mm256_setzero_pd(), 0xF, d, 1));
}

/// The two halves as one register.
__attribute__((target("avx512f"))) inline __m512 Join(__m256 lo, __m256 hi) {
    const __m512d low = _mm512_mask_insertf64x4(_mm512_setzero_pd(), 0x0F, _mm512_setzero_pd(),
                                                _mm256_castps_pd(lo), 0);
    return _mm512_castpd_ps(_mm512_mask_insertf64x4(low, 0xF0, low, _mm256_castps_pd(hi), 1));
}

/// The estimate of 1/sqrt from the 256-bit instruction, on 16 lanes: the same bits as the SSE and
/// AVX paths (the 512-bit estimate is more precise and would change the results).
__attribute__((target("avx512f"))) inline __m512 RsqrtEstimate(__m512 a) {
    return Join(_mm256_rsqrt_ps(Half(a, 0)), _mm256_rsqrt_ps(Half(a, 1)));
}

}  // namespace engine

#endif

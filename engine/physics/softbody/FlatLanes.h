// FlatLanes: four particles' positions (or velocities) as laid out in a flat Vector3 array, 12
// floats in three SSE registers, turned into x, y and z lanes and back (engine-internal, for the
// soft-body solver's per-particle passes).
#pragma once

#if defined(__SSE__)
#include <xmmintrin.h>

namespace engine {

/// (x0 y0 z0 x1) (y1 z1 x2 y2) (z2 x3 y3 z3) -> (x0 x1 x2 x3) (y0 ...) (z0 ...).
inline void ToLanes(const float* flat, __m128& x, __m128& y, __m128& z) {
    const __m128 f0 = _mm_loadu_ps(flat), f1 = _mm_loadu_ps(flat + 4), f2 = _mm_loadu_ps(flat + 8);
    const __m128 a = _mm_shuffle_ps(f1, f2, _MM_SHUFFLE(2, 1, 3, 2));  // x2 y2 x3 y3
    const __m128 b = _mm_shuffle_ps(f0, f1, _MM_SHUFFLE(1, 0, 2, 1));  // y0 z0 y1 z1
    x = _mm_shuffle_ps(f0, a, _MM_SHUFFLE(2, 0, 3, 0));
    y = _mm_shuffle_ps(b, a, _MM_SHUFFLE(3, 1, 2, 0));
    z = _mm_shuffle_ps(b, f2, _MM_SHUFFLE(3, 0, 3, 1));
}

/// The inverse of ToLanes: three registers of lanes as 12 flat floats.
inline void FromLanes(__m128 x, __m128 y, __m128 z, __m128* flat) {
    const __m128 lo = _mm_unpacklo_ps(x, y),
                 hi = _mm_unpackhi_ps(x, y);                           // x0 y0 x1 y1, x2 y2 x3 y3
    const __m128 t0 = _mm_shuffle_ps(z, lo, _MM_SHUFFLE(2, 2, 0, 0));  // z0 z0 x1 x1
    const __m128 t1 = _mm_shuffle_ps(lo, z, _MM_SHUFFLE(1, 1, 3, 3));  // y1 y1 z1 z1
    const __m128 t2 = _mm_shuffle_ps(z, hi, _MM_SHUFFLE(2, 2, 2, 2));  // z2 z2 x3 x3
    const __m128 t3 = _mm_shuffle_ps(hi, z, _MM_SHUFFLE(3, 3, 3, 3));  // y3 y3 z3 z3
    flat[0] = _mm_shuffle_ps(lo, t0, _MM_SHUFFLE(2, 0, 1, 0));
    flat[1] = _mm_shuffle_ps(t1, hi, _MM_SHUFFLE(1, 0, 2, 0));
    flat[2] = _mm_shuffle_ps(t2, t3, _MM_SHUFFLE(2, 0, 2, 0));
}

/// cross(u, v) as glm computes it, on lanes.
inline void CrossLanes(__m128 ux, __m128 uy, __m128 uz, __m128 vx, __m128 vy, __m128 vz, __m128& ox,
                       __m128& oy, __m128& oz) {
    ox = _mm_sub_ps(_mm_mul_ps(uy, vz), _mm_mul_ps(vy, uz));
    oy = _mm_sub_ps(_mm_mul_ps(uz, vx), _mm_mul_ps(vz, ux));
    oz = _mm_sub_ps(_mm_mul_ps(ux, vy), _mm_mul_ps(vx, uy));
}

}  // namespace engine

#endif

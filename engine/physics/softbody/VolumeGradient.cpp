#include "engine/physics/softbody/VolumeGradient.h"

#include <algorithm>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__) && defined(__SSE__)
#include <immintrin.h>
#define BLOBROAD_AVX_DISPATCH 1
#endif

namespace engine {

namespace {

#if defined(__SSE__)
// cross(u, v) = (u.y v.z - v.y u.z, u.z v.x - v.z u.x, u.x v.y - v.x u.y), as glm, on lanes.
inline void Cross(__m128 ux, __m128 uy, __m128 uz, __m128 vx, __m128 vy, __m128 vz, __m128& ox,
                  __m128& oy, __m128& oz) {
    ox = _mm_sub_ps(_mm_mul_ps(uy, vz), _mm_mul_ps(vy, uz));
    oy = _mm_sub_ps(_mm_mul_ps(uz, vx), _mm_mul_ps(vz, ux));
    oz = _mm_sub_ps(_mm_mul_ps(ux, vy), _mm_mul_ps(vx, uy));
}

// Four faces side by side from index k of `t`: their corners (one 16-byte row per particle)
// turned into x, y and z lanes, the three corner terms and the volume term with the same
// arithmetic as one face at a time, then added to the corners' gradients face by face.
inline void Faces4(const PaddedPoint* __restrict rel, PaddedPoint* __restrict g,
                   const uint32_t* __restrict t, size_t k, float& volume6) {
    __m128 ax = _mm_load_ps(&rel[t[k]].p.x), ay = _mm_load_ps(&rel[t[k + 3]].p.x),
           az = _mm_load_ps(&rel[t[k + 6]].p.x), aw = _mm_load_ps(&rel[t[k + 9]].p.x);
    __m128 bx = _mm_load_ps(&rel[t[k + 1]].p.x), by = _mm_load_ps(&rel[t[k + 4]].p.x),
           bz = _mm_load_ps(&rel[t[k + 7]].p.x), bw = _mm_load_ps(&rel[t[k + 10]].p.x);
    __m128 cx = _mm_load_ps(&rel[t[k + 2]].p.x), cy = _mm_load_ps(&rel[t[k + 5]].p.x),
           cz = _mm_load_ps(&rel[t[k + 8]].p.x), cw = _mm_load_ps(&rel[t[k + 11]].p.x);
    _MM_TRANSPOSE4_PS(ax, ay, az, aw);
    _MM_TRANSPOSE4_PS(bx, by, bz, bw);
    _MM_TRANSPOSE4_PS(cx, cy, cz, cw);
    __m128 bcx, bcy, bcz, cax, cay, caz, abx, aby, abz;
    Cross(bx, by, bz, cx, cy, cz, bcx, bcy, bcz);
    Cross(cx, cy, cz, ax, ay, az, cax, cay, caz);
    Cross(ax, ay, az, bx, by, bz, abx, aby, abz);
    alignas(16) float volume[4];
    _mm_store_ps(volume, _mm_add_ps(_mm_add_ps(_mm_mul_ps(ax, bcx), _mm_mul_ps(ay, bcy)),
                                    _mm_mul_ps(az, bcz)));
    for (float v : volume)
        volume6 += v;
    __m128 zero0 = _mm_setzero_ps(), zero1 = _mm_setzero_ps(), zero2 = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(bcx, bcy, bcz, zero0);
    _MM_TRANSPOSE4_PS(cax, cay, caz, zero1);
    _MM_TRANSPOSE4_PS(abx, aby, abz, zero2);
    const __m128 terms[12] = {bcx, cax, abx, bcy, cay, aby, bcz, caz, abz, zero0, zero1, zero2};
    for (int u = 0; u < 12; ++u) {
        float* row = &g[t[k + u]].p.x;
        _mm_store_ps(row, _mm_add_ps(_mm_load_ps(row), terms[u]));
    }
}
#endif

#if defined(BLOBROAD_AVX_DISPATCH)
// Eight faces side by side (AVX, chosen at run time): faces 0-3 of the block in the low halves,
// 4-7 in the high ones, with the same arithmetic as four at a time (no fused multiply-add), and
// the terms added face by face in order: the same results bit for bit.
__attribute__((target("avx"))) inline void Corners8(const PaddedPoint* __restrict rel,
                                                    const uint32_t* __restrict t, int corner,
                                                    __m256& vx, __m256& vy, __m256& vz) {
    __m256 row[4];
    for (int u = 0; u < 4; ++u)
        row[u] =
            _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(&rel[t[3 * u + corner]].p.x)),
                                 _mm_load_ps(&rel[t[3 * u + 12 + corner]].p.x), 1);
    const __m256 t0 = _mm256_unpacklo_ps(row[0], row[1]), t1 = _mm256_unpacklo_ps(row[2], row[3]),
                 t2 = _mm256_unpackhi_ps(row[0], row[1]), t3 = _mm256_unpackhi_ps(row[2], row[3]);
    vx = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0));
    vy = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2));
    vz = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0));
}
__attribute__((target("avx"))) inline void Rows8(__m256 vx, __m256 vy, __m256 vz, __m256* row) {
    const __m256 zero = _mm256_setzero_ps();
    const __m256 t0 = _mm256_unpacklo_ps(vx, vy), t1 = _mm256_unpacklo_ps(vz, zero),
                 t2 = _mm256_unpackhi_ps(vx, vy), t3 = _mm256_unpackhi_ps(vz, zero);
    row[0] = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0));
    row[1] = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2));
    row[2] = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0));
    row[3] = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(3, 2, 3, 2));
}
__attribute__((target("avx"))) inline void Cross8(__m256 ux, __m256 uy, __m256 uz, __m256 vx,
                                                  __m256 vy, __m256 vz, __m256& ox, __m256& oy,
                                                  __m256& oz) {
    ox = _mm256_sub_ps(_mm256_mul_ps(uy, vz), _mm256_mul_ps(vy, uz));
    oy = _mm256_sub_ps(_mm256_mul_ps(uz, vx), _mm256_mul_ps(vz, ux));
    oz = _mm256_sub_ps(_mm256_mul_ps(ux, vy), _mm256_mul_ps(vx, uy));
}

// The faces from 0 in blocks of 8; returns the index of the first face index left.
__attribute__((target("avx"))) size_t Faces8(const PaddedPoint* __restrict rel,
                                             PaddedPoint* __restrict g,
                                             const uint32_t* __restrict t, size_t end,
                                             float& volume6) {
    size_t k = 0;
    for (; k + 24 <= end; k += 24) {
        const uint32_t* f = t + k;
        __m256 ax, ay, az, bx, by, bz, cx, cy, cz;
        Corners8(rel, f, 0, ax, ay, az);
        Corners8(rel, f, 1, bx, by, bz);
        Corners8(rel, f, 2, cx, cy, cz);
        __m256 bcx, bcy, bcz, cax, cay, caz, abx, aby, abz;
        Cross8(bx, by, bz, cx, cy, cz, bcx, bcy, bcz);
        Cross8(cx, cy, cz, ax, ay, az, cax, cay, caz);
        Cross8(ax, ay, az, bx, by, bz, abx, aby, abz);
        alignas(32) float volume[8];
        _mm256_store_ps(volume,
                        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(ax, bcx), _mm256_mul_ps(ay, bcy)),
                                      _mm256_mul_ps(az, bcz)));
        for (float v : volume)
            volume6 += v;
        __m256 terms[3][4];
        Rows8(bcx, bcy, bcz, terms[0]);
        Rows8(cax, cay, caz, terms[1]);
        Rows8(abx, aby, abz, terms[2]);
        for (int u = 0; u < 4; ++u)
            for (int c = 0; c < 3; ++c) {
                float* row = &g[f[3 * u + c]].p.x;
                _mm_store_ps(row,
                             _mm_add_ps(_mm_load_ps(row), _mm256_castps256_ps128(terms[c][u])));
            }
        for (int u = 0; u < 4; ++u)
            for (int c = 0; c < 3; ++c) {
                float* row = &g[f[3 * u + 12 + c]].p.x;
                _mm_store_ps(row,
                             _mm_add_ps(_mm_load_ps(row), _mm256_extractf128_ps(terms[c][u], 1)));
            }
    }
    return k;
}

bool HasAvx() {
    static const bool avx = __builtin_cpu_supports("avx");
    return avx;
}
#endif

}  // namespace

float VolumeGradient(ClothState& s, const Vector3& origin) {
    const size_t n = s.x.size();
    const PaddedPoint* __restrict px = s.padded.data();
    PaddedPoint* __restrict g = s.gradient.data();
    std::fill(g, g + n, PaddedPoint{});
    float volume6 = 0;
    const uint32_t* __restrict t = s.triangles.data();
    const size_t end = s.triangles.size();
    size_t k = 0;
#if defined(__SSE__)
    // The corners about `origin`, one 16-byte row per particle.
    PaddedPoint* __restrict rel = s.relative.data();
    const __m128 o = _mm_setr_ps(origin.x, origin.y, origin.z, 0);
    for (size_t i = 0; i < n; ++i)
        _mm_store_ps(&rel[i].p.x, _mm_sub_ps(_mm_load_ps(&px[i].p.x), o));
#if defined(BLOBROAD_AVX_DISPATCH)
    if (HasAvx()) k = Faces8(rel, g, t, end, volume6);
#endif
    for (; k + 12 <= end; k += 12)
        Faces4(rel, g, t, k, volume6);
#endif
    for (; k + 2 < end; k += 3) {
        const uint32_t ia = t[k], ib = t[k + 1], ic = t[k + 2];
        const Vector3 a = px[ia].p - origin, b = px[ib].p - origin, c = px[ic].p - origin;
        const Vector3 bc = glm::cross(b, c);
        volume6 += glm::dot(a, bc);
        g[ia].p += bc;
        g[ib].p += glm::cross(c, a);
        g[ic].p += glm::cross(a, b);
    }
    return volume6;
}

}  // namespace engine

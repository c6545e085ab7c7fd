/*
 * Moves pairs of particles towards their scaled rest lengths, working in place on the padded
 * positions of a ClothState. SolveDistances computes the values its constraints share, then walks
 * the list from front to back with the widest kernel it may use: 16, 8 or 4 constraints at once,
 * then one at a time. A block runs side by side only when its flag says that no particle occurs
 * twice in it; otherwise it is split into narrower blocks and finally into single constraints. The
 * kernels wider than 4 never read masses for their own arithmetic, so they run only when the
 * caller passes `shared`.
 */
#include "engine/physics/softbody/DistanceConstraints.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__) && defined(__SSE__)
#include <immintrin.h>

#include "engine/physics/softbody/WideLanes.h"
// Set only where the compiler offers per-function targets and a run-time CPU query, so that the
// wide kernels can be built without raising the instruction set needed by the rest of the program.
#define BLOBROAD_AVX_DISPATCH 1
// AVX-512 brings fused multiply-adds: none here, so every path rounds as the SSE one does.
#if defined(__clang__)
#pragma clang fp contract(off)
#else
#pragma GCC optimize("fp-contract=off")
#endif
#endif

namespace engine {

namespace {

// 1/sqrt(x) for x > 0: the hardware estimate refined by one Newton step (about 1e-6 relative).
inline float InvSqrt(float x) {
#if defined(__SSE__)
    // The estimate alone is too coarse for stable lengths. For x = 4 an estimate of 0.4999 becomes
    // 0.4999 * (1.5 - 2 * 0.2499) = about 0.49999997 after the step below.
    const float y = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)));
    return y * (1.5f - 0.5f * x * y * y);
#else
    return 1 / std::sqrt(x);
#endif
}

// What every constraint of one call shares: the shared inverse mass and the two XPBD
// denominators computed from it.
struct Shared {
    // The Long values serve stretched pairs and the Short ones compressed pairs, so cloth can
    // resist the two differently. `scale` multiplies each rest length.
    float w0, invLong, invShort, alpha, alphaShort, scale;
};

// One distance constraint (XPBD); the denominator from the shared inverse mass when both match it.
inline void SolveDistance(PaddedPoint* __restrict x, const float* __restrict w, uint32_t i,
                          uint32_t j, float restLength, const Shared& m) {
    const float wi = w[i], wj = w[j];
    const Vector3 d = x[j].p - x[i].p;
    const float len2 = glm::dot(d, d);
    // Ends closer than about 1e-9 have no usable direction, and a length of exactly 0 would turn
    // the inverse root into infinity and then NaN.
    if (len2 < 1e-18f) return;
    const float inv = InvSqrt(len2);
    // len2 * inv is the length without a second root. c is positive when the pair is too long and
    // negative when it is too short.
    const float c = len2 * inv - restLength;
    float den;
    if (wi == m.w0 && wj == m.w0) {
        // With w0 = 100 and alpha = 0 the denominator factor is 1/200: a pair 0.02 too long gets
        // 0.02 / 200 * 100 = 0.01 at each end, which closes the gap exactly.
        den = c < 0 ? m.invShort : m.invLong;
    } else {
        const float wsum = wi + wj;
        // Two pinned ends (inverse mass 0) cannot move, and with a zero alpha the division below
        // would be by zero.
        if (wsum == 0) return;
        den = 1 / (wsum + (c < 0 ? m.alphaShort : m.alpha));
    }
    const Vector3 corr = d * (c * inv * den);
    // d points from i to j, so a stretched pair is drawn together and a compressed one pushed
    // apart. Each end moves in proportion to its inverse mass, which leaves a pinned end where it
    // is.
    x[i].p += corr * wi;
    x[j].p -= corr * wj;
}

// Constraints [k, k + count) one by one.
inline void SolveRange(PaddedPoint* __restrict x, const float* __restrict w, const uint32_t* ij,
                       const float* r, size_t k, size_t count, const Shared& m) {
    // Each constraint sees the positions written by the one before it, so this path is also
    // correct for constraints that share particles.
    for (size_t u = k; u < k + count; ++u)
        SolveDistance(x, w, ij[2 * u], ij[2 * u + 1], r[u] * m.scale, m);
}

#if defined(__SSE__)
// Four particles' rows (every other index of `q`, from `first`) as x, y and z lanes, and back.
inline void LoadLanes(const PaddedPoint* __restrict x, const uint32_t* q, int first, __m128& vx,
                      __m128& vy, __m128& vz) {
    // Pairs are stored as i0 j0 i1 j1 and so on, so `first` = 0 picks the i ends and `first` = 1
    // the j ends. The aligned loads rely on PaddedPoint being 16 bytes on a 16-byte boundary. The
    // fourth lane is padding and is dropped after the transpose.
    __m128 vw = _mm_load_ps(&x[q[first + 6]].p.x);
    vx = _mm_load_ps(&x[q[first]].p.x);
    vy = _mm_load_ps(&x[q[first + 2]].p.x);
    vz = _mm_load_ps(&x[q[first + 4]].p.x);
    _MM_TRANSPOSE4_PS(vx, vy, vz, vw);
}
inline void StoreLanes(PaddedPoint* __restrict x, const uint32_t* q, int first, __m128 vx,
                       __m128 vy, __m128 vz) {
    // Each store covers a whole PaddedPoint, so the padding float is overwritten with 0 and no
    // neighbouring particle is touched.
    __m128 vw = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(vx, vy, vz, vw);
    _mm_store_ps(&x[q[first]].p.x, vx);
    _mm_store_ps(&x[q[first + 2]].p.x, vy);
    _mm_store_ps(&x[q[first + 4]].p.x, vz);
    _mm_store_ps(&x[q[first + 6]].p.x, vw);
}

// The 4 constraints from k, which share no particle, side by side with the same arithmetic as
// one at a time; with `shared` (no particle pinned) without looking up the pairs' masses.
inline void SolveBlock4(PaddedPoint* __restrict x, const float* __restrict w, const uint32_t* ij,
                        const float* r, size_t k, const Shared& m, bool shared) {
    const uint32_t* q = ij + 2 * k;
    const __m128 vW0 = _mm_set1_ps(m.w0), vLong = _mm_set1_ps(m.invLong),
                 vShort = _mm_set1_ps(m.invShort), vZero = _mm_setzero_ps();
    // All eight positions are read before any is written. A particle occurring twice would lose
    // the first of its two corrections, which is why the block must share none.
    __m128 ax, ay, az, bx, by, bz;
    LoadLanes(x, q, 0, ax, ay, az);
    LoadLanes(x, q, 1, bx, by, bz);
    const __m128 dx = _mm_sub_ps(bx, ax), dy = _mm_sub_ps(by, ay), dz = _mm_sub_ps(bz, az);
    const __m128 len2 =
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
    // The same estimate and Newton step as InvSqrt. A pair at distance 0 yields NaN in its lane
    // here, which the degenerate mask clears further down.
    const __m128 y = _mm_rsqrt_ps(len2);
    const __m128 inv = _mm_mul_ps(
        y, _mm_sub_ps(_mm_set1_ps(1.5f),
                      _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(_mm_set1_ps(0.5f), len2), y), y)));
    const __m128 c =
        _mm_sub_ps(_mm_mul_ps(len2, inv), _mm_mul_ps(_mm_loadu_ps(r + k), _mm_set1_ps(m.scale)));
    // Comparisons give all-ones or all-zero lanes, so and / andnot / or below act as a per-lane
    // choice between two values.
    const __m128 shorter = _mm_cmplt_ps(c, vZero);
    // Degenerate pairs get no correction.
    const __m128 degenerate = _mm_cmplt_ps(len2, _mm_set1_ps(1e-18f));
    // Here the caller vouches that every particle has the inverse mass w0. `w` is not read, so a
    // pinned particle would be moved like any other.
    if (shared) {
        const __m128 den = _mm_or_ps(_mm_and_ps(shorter, vShort), _mm_andnot_ps(shorter, vLong));
        // Clearing the bits, rather than multiplying by 0, also removes the NaN of a degenerate
        // lane.
        const __m128 scaleCorr = _mm_andnot_ps(degenerate, _mm_mul_ps(_mm_mul_ps(c, inv), den));
        const __m128 cx = _mm_mul_ps(_mm_mul_ps(dx, scaleCorr), vW0),
                     cy = _mm_mul_ps(_mm_mul_ps(dy, scaleCorr), vW0),
                     cz = _mm_mul_ps(_mm_mul_ps(dz, scaleCorr), vW0);
        StoreLanes(x, q, 0, _mm_add_ps(ax, cx), _mm_add_ps(ay, cy), _mm_add_ps(az, cz));
        StoreLanes(x, q, 1, _mm_sub_ps(bx, cx), _mm_sub_ps(by, cy), _mm_sub_ps(bz, cz));
        return;
    }
    // Gathers the inverse masses of the four i ends and the four j ends in the same lane order as
    // the positions.
    const __m128 wi = _mm_setr_ps(w[q[0]], w[q[2]], w[q[4]], w[q[6]]),
                 wj = _mm_setr_ps(w[q[1]], w[q[3]], w[q[5]], w[q[7]]);
    const __m128 uniform = _mm_and_ps(_mm_cmpeq_ps(wi, vW0), _mm_cmpeq_ps(wj, vW0));
    const __m128 wsum = _mm_add_ps(wi, wj);
    __m128 den = _mm_or_ps(_mm_and_ps(shorter, vShort), _mm_andnot_ps(shorter, vLong));
    // The division is needed only if at least one of the four pairs has an end whose inverse mass
    // differs from w0; lanes that match keep the precomputed value, as in SolveDistance.
    if (_mm_movemask_ps(uniform) != 0xF) {
        const __m128 a = _mm_or_ps(_mm_and_ps(shorter, _mm_set1_ps(m.alphaShort)),
                                   _mm_andnot_ps(shorter, _mm_set1_ps(m.alpha)));
        // A lane with both ends pinned and a zero alpha divides by zero here; the mask below
        // replaces that infinity with 0.
        const __m128 general = _mm_div_ps(_mm_set1_ps(1), _mm_add_ps(wsum, a));
        den = _mm_or_ps(_mm_and_ps(uniform, den), _mm_andnot_ps(uniform, general));
        // Both pinned: no correction.
        den = _mm_andnot_ps(_mm_andnot_ps(uniform, _mm_cmpeq_ps(wsum, vZero)), den);
    }
    const __m128 scaleCorr = _mm_andnot_ps(degenerate, _mm_mul_ps(_mm_mul_ps(c, inv), den));
    const __m128 cx = _mm_mul_ps(dx, scaleCorr), cy = _mm_mul_ps(dy, scaleCorr),
                 cz = _mm_mul_ps(dz, scaleCorr);
    // Each end is weighted by its own inverse mass, so in a pair with one pinned end only the free
    // end moves.
    StoreLanes(x, q, 0, _mm_add_ps(ax, _mm_mul_ps(cx, wi)), _mm_add_ps(ay, _mm_mul_ps(cy, wi)),
               _mm_add_ps(az, _mm_mul_ps(cz, wi)));
    StoreLanes(x, q, 1, _mm_sub_ps(bx, _mm_mul_ps(cx, wj)), _mm_sub_ps(by, _mm_mul_ps(cy, wj)),
               _mm_sub_ps(bz, _mm_mul_ps(cz, wj)));
}

// A block of 4 constraints from k: side by side when it shares no particle, else one by one.
inline void Solve4(PaddedPoint* __restrict x, const float* __restrict w, const uint32_t* ij,
                   const float* r, size_t k, bool free, const Shared& m, bool shared) {
    // The one-by-one path reads the masses itself, so it needs no `shared` flag.
    if (free)
        SolveBlock4(x, w, ij, r, k, m, shared);
    else
        SolveRange(x, w, ij, r, k, 4, m);
}
#endif

#if defined(BLOBROAD_AVX_DISPATCH)
// Eight constraints side by side (AVX, chosen at run time): the constraints 0-3 of the block in
// the low halves, 4-7 in the high ones, with the same arithmetic as four at a time (no fused
// multiply-add), so the results are the same bit for bit.
__attribute__((target("avx"))) inline void LoadLanes8(const PaddedPoint* __restrict x,
                                                      const uint32_t* q, int first, __m256& vx,
                                                      __m256& vy, __m256& vz) {
    // Eight indices further on in `q` is four pairs further on, so row u holds the ends of
    // constraint u in its low half and u + 4 in its high half.
    __m256 row[4];
    for (int u = 0; u < 4; ++u)
        row[u] = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(&x[q[first + 2 * u]].p.x)),
                                      _mm_load_ps(&x[q[first + 2 * u + 8]].p.x), 1);
    // These unpacks and shuffles work within each 128-bit half, so both halves are transposed like
    // a 4-wide block: t0 holds x0 x1 y0 y1 and t1 holds x2 x3 y2 y3, which join to x0 x1 x2 x3.
    // The lanes thus stay in constraint order and line up with the rest lengths.
    const __m256 t0 = _mm256_unpacklo_ps(row[0], row[1]), t1 = _mm256_unpacklo_ps(row[2], row[3]),
                 t2 = _mm256_unpackhi_ps(row[0], row[1]), t3 = _mm256_unpackhi_ps(row[2], row[3]);
    vx = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0));
    vy = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2));
    vz = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0));
}
__attribute__((target("avx"))) inline void StoreLanes8(PaddedPoint* __restrict x, const uint32_t* q,
                                                       int first, __m256 vx, __m256 vy, __m256 vz) {
    const __m256 zero = _mm256_setzero_ps();
    // The same transpose in reverse, with zeros as the fourth component: x0 y0 x1 y1 and z0 0 z1 0
    // join to the row x0 y0 z0 0.
    const __m256 t0 = _mm256_unpacklo_ps(vx, vy), t1 = _mm256_unpacklo_ps(vz, zero),
                 t2 = _mm256_unpackhi_ps(vx, vy), t3 = _mm256_unpackhi_ps(vz, zero);
    const __m256 row[4] = {_mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0)),
                           _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2)),
                           _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0)),
                           _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(3, 2, 3, 2))};
    for (int u = 0; u < 4; ++u) {
        _mm_store_ps(&x[q[first + 2 * u]].p.x, _mm256_castps256_ps128(row[u]));
        _mm_store_ps(&x[q[first + 2 * u + 8]].p.x, _mm256_extractf128_ps(row[u], 1));
    }
}

// The block of 8 constraints from k, which share no particle; no particle pinned.
__attribute__((target("avx"))) inline void SolveBlock8(PaddedPoint* __restrict x,
                                                       const uint32_t* ij, const float* r, size_t k,
                                                       const Shared& m) {
    // No masses are passed in: both ends of each pair are taken to have w0, as in the `shared`
    // branch of SolveBlock4.
    const __m256 vW0 = _mm256_set1_ps(m.w0), vLong = _mm256_set1_ps(m.invLong),
                 vShort = _mm256_set1_ps(m.invShort), vScale = _mm256_set1_ps(m.scale),
                 vHalf = _mm256_set1_ps(0.5f), vThreeHalves = _mm256_set1_ps(1.5f),
                 vTiny = _mm256_set1_ps(1e-18f), vZero = _mm256_setzero_ps();
    const uint32_t* q = ij + 2 * k;
    __m256 ax, ay, az, bx, by, bz;
    LoadLanes8(x, q, 0, ax, ay, az);
    LoadLanes8(x, q, 1, bx, by, bz);
    const __m256 dx = _mm256_sub_ps(bx, ax), dy = _mm256_sub_ps(by, ay), dz = _mm256_sub_ps(bz, az);
    const __m256 len2 = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy)),
                                      _mm256_mul_ps(dz, dz));
    const __m256 y = _mm256_rsqrt_ps(len2);
    const __m256 inv = _mm256_mul_ps(
        y, _mm256_sub_ps(vThreeHalves,
                         _mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(vHalf, len2), y), y)));
    const __m256 c =
        _mm256_sub_ps(_mm256_mul_ps(len2, inv), _mm256_mul_ps(_mm256_loadu_ps(r + k), vScale));
    // An ordered comparison is false for NaN, so a pair at distance 0 picks the Long value; its
    // correction is masked to 0 all the same.
    const __m256 shorter = _mm256_cmp_ps(c, vZero, _CMP_LT_OS);
    const __m256 den =
        _mm256_or_ps(_mm256_and_ps(shorter, vShort), _mm256_andnot_ps(shorter, vLong));
    const __m256 scaleCorr = _mm256_andnot_ps(_mm256_cmp_ps(len2, vTiny, _CMP_LT_OS),
                                              _mm256_mul_ps(_mm256_mul_ps(c, inv), den));
    const __m256 cx = _mm256_mul_ps(_mm256_mul_ps(dx, scaleCorr), vW0),
                 cy = _mm256_mul_ps(_mm256_mul_ps(dy, scaleCorr), vW0),
                 cz = _mm256_mul_ps(_mm256_mul_ps(dz, scaleCorr), vW0);
    StoreLanes8(x, q, 0, _mm256_add_ps(ax, cx), _mm256_add_ps(ay, cy), _mm256_add_ps(az, cz));
    StoreLanes8(x, q, 1, _mm256_sub_ps(bx, cx), _mm256_sub_ps(by, cy), _mm256_sub_ps(bz, cz));
}

// A block of 8 from k: side by side when it shares no particle, else as two blocks of 4.
__attribute__((target("avx"))) inline void Solve8(PaddedPoint* __restrict x,
                                                  const float* __restrict w, const uint32_t* ij,
                                                  const float* r, size_t k, const uint8_t* free,
                                                  const uint8_t* free8, const Shared& m) {
    // k must be a multiple of 8 for the flags to match their constraints: k = 24 gives block 3 in
    // `free8` and blocks 6 and 7 in `free`.
    const size_t b = k / 8;
    if (free8[b]) {
        SolveBlock8(x, ij, r, k, m);
    } else {
        // The lower half goes first, which keeps list order when the two halves share a particle.
        // Passing true is right because this function is reached only in the shared case.
        Solve4(x, w, ij, r, k, free[2 * b], m, true);
        Solve4(x, w, ij, r, k + 4, free[2 * b + 1], m, true);
    }
}

// Sixteen constraints side by side (AVX-512): constraint u of the block in 128-bit lane 0 of
// row u % 4, u + 4 in lane 1 and so on; the same arithmetic as four at a time.
__attribute__((target("avx512f"))) inline __m512 Rows16(const PaddedPoint* __restrict x,
                                                        const uint32_t* q, int first, int u) {
    // For first = 0 and u = 1 this reads q[2], q[10], q[18] and q[26]: the i ends of constraints
    // 1, 5, 9 and 13.
    __m512 row = _mm512_castps128_ps512(_mm_load_ps(&x[q[first + 2 * u]].p.x));
    row = _mm512_insertf32x4(row, _mm_load_ps(&x[q[first + 2 * u + 8]].p.x), 1);
    row = _mm512_insertf32x4(row, _mm_load_ps(&x[q[first + 2 * u + 16]].p.x), 2);
    return _mm512_insertf32x4(row, _mm_load_ps(&x[q[first + 2 * u + 24]].p.x), 3);
}
__attribute__((target("avx512f"))) inline void LoadLanes16(const PaddedPoint* __restrict x,
                                                           const uint32_t* q, int first, __m512& vx,
                                                           __m512& vy, __m512& vz) {
    const __m512 r0 = Rows16(x, q, first, 0), r1 = Rows16(x, q, first, 1),
                 r2 = Rows16(x, q, first, 2), r3 = Rows16(x, q, first, 3);
    const __m512 t0 = UnpackLo(r0, r1), t1 = UnpackLo(r2, r3), t2 = UnpackHi(r0, r1),
                 t3 = UnpackHi(r2, r3);
    // The shuffles stay within 128-bit lanes, so lane 0 ends up with constraints 0-3, lane 1 with
    // 4-7 and so on, the order in which sixteen consecutive rest lengths are loaded.
    vx = _mm512_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0));
    vy = _mm512_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2));
    vz = _mm512_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0));
}
__attribute__((target("avx512f"))) inline void StoreLanes16(PaddedPoint* __restrict x,
                                                            const uint32_t* q, int first, __m512 vx,
                                                            __m512 vy, __m512 vz) {
    const __m512 zero = _mm512_setzero_ps();
    const __m512 t0 = UnpackLo(vx, vy), t1 = UnpackLo(vz, zero), t2 = UnpackHi(vx, vy),
                 t3 = UnpackHi(vz, zero);
    const __m512 row[4] = {_mm512_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0)),
                           _mm512_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2)),
                           _mm512_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0)),
                           _mm512_shuffle_ps(t2, t3, _MM_SHUFFLE(3, 2, 3, 2))};
    // Undoes the layout of Rows16: lane `lane` of row u goes back to the particle of constraint u
    // + 4 * lane.
    for (int u = 0; u < 4; ++u) {
        for (int lane = 0; lane < 4; ++lane)
            _mm_store_ps(&x[q[first + 2 * u + 8 * lane]].p.x, Lane(row[u], lane));
    }
}

// Every block of 16 with `free16` side by side, the others as two blocks of 8.
__attribute__((target("avx512f"))) void SolveShared16(PaddedPoint* __restrict x,
                                                      const float* __restrict w, const uint32_t* ij,
                                                      const float* r, const uint8_t* free,
                                                      const uint8_t* free8, const uint8_t* free16,
                                                      size_t blocks, const Shared& m) {
    const __m512 vW0 = _mm512_set1_ps(m.w0), vLong = _mm512_set1_ps(m.invLong),
                 vShort = _mm512_set1_ps(m.invShort), vScale = _mm512_set1_ps(m.scale),
                 vHalf = _mm512_set1_ps(0.5f), vThreeHalves = _mm512_set1_ps(1.5f),
                 vTiny = _mm512_set1_ps(1e-18f), vZero = _mm512_setzero_ps();
    // Blocks run in list order, because a later block may share particles with an earlier one and
    // must start from its results.
    for (size_t b = 0; b < blocks; ++b) {
        const size_t k = 16 * b;
        // The fallback loses speed, not correctness: Solve8 checks the narrower flags in turn,
        // down to single constraints.
        if (!free16[b]) {
            Solve8(x, w, ij, r, k, free, free8, m);
            Solve8(x, w, ij, r, k + 8, free, free8, m);
            continue;
        }
        const uint32_t* q = ij + 2 * k;
        __m512 ax, ay, az, bx, by, bz;
        LoadLanes16(x, q, 0, ax, ay, az);
        LoadLanes16(x, q, 1, bx, by, bz);
        const __m512 dx = _mm512_sub_ps(bx, ax), dy = _mm512_sub_ps(by, ay),
                     dz = _mm512_sub_ps(bz, az);
        const __m512 len2 = _mm512_add_ps(
            _mm512_add_ps(_mm512_mul_ps(dx, dx), _mm512_mul_ps(dy, dy)), _mm512_mul_ps(dz, dz));
        const __m512 y = RsqrtEstimate(len2);
        const __m512 inv = _mm512_mul_ps(
            y, _mm512_sub_ps(vThreeHalves,
                             _mm512_mul_ps(_mm512_mul_ps(_mm512_mul_ps(vHalf, len2), y), y)));
        const __m512 c =
            _mm512_sub_ps(_mm512_mul_ps(len2, inv), _mm512_mul_ps(_mm512_loadu_ps(r + k), vScale));
        // AVX-512 comparisons give one bit per constraint instead of full-width lanes, so the
        // choices below take masks rather than and / or.
        const __mmask16 shorter = _mm512_cmp_ps_mask(c, vZero, _CMP_LT_OS);
        const __mmask16 degenerate = _mm512_cmp_ps_mask(len2, vTiny, _CMP_LT_OS);
        // A set bit takes the second operand, so compressed pairs get vShort and the others vLong.
        const __m512 den = _mm512_mask_blend_ps(shorter, vLong, vShort);
        // Lanes whose bit is clear become 0, whatever they held. The cast brings the complement,
        // which is computed as an int, back to 16 bits.
        const __m512 scaleCorr = _mm512_maskz_mov_ps(static_cast<__mmask16>(~degenerate),
                                                     _mm512_mul_ps(_mm512_mul_ps(c, inv), den));
        const __m512 cx = _mm512_mul_ps(_mm512_mul_ps(dx, scaleCorr), vW0),
                     cy = _mm512_mul_ps(_mm512_mul_ps(dy, scaleCorr), vW0),
                     cz = _mm512_mul_ps(_mm512_mul_ps(dz, scaleCorr), vW0);
        StoreLanes16(x, q, 0, _mm512_add_ps(ax, cx), _mm512_add_ps(ay, cy), _mm512_add_ps(az, cz));
        StoreLanes16(x, q, 1, _mm512_sub_ps(bx, cx), _mm512_sub_ps(by, cy), _mm512_sub_ps(bz, cz));
    }
}

// The CPU is asked once and the answer kept, as this is checked on every SolveDistances call that
// has `shared` set.
bool HasAvx512() {
    static const bool avx512 = __builtin_cpu_supports("avx512f");
    return avx512;
}

bool HasAvx() {
    static const bool avx = __builtin_cpu_supports("avx");
    return avx;
}
#endif

}  // namespace

// Expects the current positions in `s.padded` and leaves the results there; `s.x` is neither read
// nor written. `pairs` holds two indices for each entry of `rest`, and the three flag lists
// describe consecutive blocks of 4, 8 and 16 of those same constraints, so reordering the pairs
// means rebuilding the flags. `shared` may be true only if every particle has the inverse mass 1 /
// particleMass.
void SolveDistances(ClothState& s, const std::vector<uint32_t>& pairs,
                    const std::vector<float>& rest, const std::vector<uint8_t>& free,
                    const std::vector<uint8_t>& free8, const std::vector<uint8_t>& free16,
                    float scale, float alpha, float alphaShort, bool shared) {
    const float* __restrict w = s.w.data();
    const uint32_t* __restrict ij = pairs.data();
    const float* __restrict r = rest.data();
    Shared m;
    // The same expression with which ClothActor::Build fills `w`. SolveDistance and SolveBlock4
    // compare the two for exact equality, so computing it differently here could send ordinary
    // pairs down the slower general path.
    m.w0 = s.particleMass > 0 ? 1 / s.particleMass : 0;
    m.invLong = 1 / (2 * m.w0 + alpha);
    m.invShort = 1 / (2 * m.w0 + alphaShort);
    m.alpha = alpha;
    m.alphaShort = alphaShort;
    m.scale = scale;
    const size_t count = rest.size();
    // k counts the constraints already solved, and each stage starts where the wider one stopped.
    // With 45 constraints and all stages available, the 16-wide one ends at 32, the 8-wide at 40,
    // the 4-wide at 44, and the last constraint is solved alone.
    size_t k = 0;
    PaddedPoint* __restrict x = s.padded.data();
#if defined(BLOBROAD_AVX_DISPATCH)
    if (shared && HasAvx512()) {
        // One block of 16 may fall back on two flags of `free8` and four of `free`, so the block
        // count is limited by those lists as well as by the constraints.
        const size_t blocks =
            std::min({free16.size(), free8.size() / 2, free.size() / 4, count / 16});
        SolveShared16(x, w, ij, r, free.data(), free8.data(), free16.data(), blocks, m);
        k = 16 * blocks;
    }
    if (shared && HasAvx()) {
        // The 16-wide stage leaves k at a multiple of 16, so k / 8 is a valid block number here.
        // Without that stage the loop starts at 0.
        const size_t blocks = std::min({free8.size(), free.size() / 2, count / 8});
        for (; k / 8 < blocks; k += 8)
            Solve8(x, w, ij, r, k, free.data(), free8.data(), m);
    }
#else
    (void)free8;
    (void)free16;
#endif
#if defined(__SSE__)
    // The first stage that handles pinned particles: without `shared` the wide stages are skipped
    // and the blocks start here from k = 0.
    for (const size_t blocks = std::min(free.size(), count / 4); k / 4 < blocks; k += 4)
        Solve4(x, w, ij, r, k, free[k / 4], m, shared);
#else
    (void)free;
    (void)shared;
#endif
    // Takes the up to three constraints left over from the blocks of 4, or the whole list in a
    // build without SSE.
    SolveRange(x, w, ij, r, k, count - k, m);
}

}  // namespace engine

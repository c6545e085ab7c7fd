#include "engine/core/Random.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

// Keep float results identical across compilers: no fused multiply-add contraction here (clang
// contracts by default on ARM; GCC in ISO mode does not contract).
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

namespace engine {

namespace {

// splitmix64: expands one seed word into well-mixed state words (never all zero).
std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

constexpr std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

std::string Guid::ToString() const {
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", hi >> 32, (hi >> 16) & 0xffff,
                       hi & 0xffff, lo >> 48, lo & 0xffffffffffffull);
}

Random::Random(std::uint64_t seed) {
    Seed(seed);
}

void Random::Seed(std::uint64_t seed) {
    for (std::uint64_t& s : state_)
        s = SplitMix64(seed);
}

std::uint64_t Random::NextU64() {
    // xoshiro256** (Blackman and Vigna).
    const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (minInclusive >= maxExclusive) return minInclusive;
    // Lemire's multiply-and-reject: unbiased, and the span always fits 32 bits.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(minInclusive));
    std::uint64_t m = static_cast<std::uint64_t>(NextU32()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextU32()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(m >> 32));
}

float Random::Range(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) {
        throw std::invalid_argument(
            fmt::format("Random range bounds must be finite: [{}, {}]", min, max));
    }
    const float t = Value();
    // Weighted form: exact at both ends and no overflow of max - min for huge bounds; the clamp
    // catches rounding past an end in between.
    const float v = min * (1.0f - t) + max * t;
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

float Random::Value() {
    constexpr std::uint32_t kMax = (1u << 24) - 1;  // 24 bits: every k is exact as a float
    const auto k = static_cast<std::uint32_t>(NextU64() >> 40);
    return static_cast<float>(k) / static_cast<float>(kMax);  // correctly rounded: k = kMax gives 1
}

Vector3 Random::InsideUnitSphere() {
    // Rejection from the cube [-1, 1]^3: exact uniformity with no trigonometry.
    for (;;) {
        const float x = SignedValue(), y = SignedValue(), z = SignedValue();
        if (x * x + y * y + z * z <= 1.0f) return Vector3(x, y, z);
    }
}

Quaternion Random::Rotation() {
    // A uniform point of the 4-ball, normalised, is uniform on the unit 3-sphere, which is a
    // uniform rotation. Points near the centre are rejected to keep the normalisation precise.
    for (;;) {
        const float x = SignedValue(), y = SignedValue(), z = SignedValue(), w = SignedValue();
        const float s = x * x + y * y + z * z + w * w;
        if (s > 1.0f || s < 1e-4f) continue;
        const float inv = 1.0f / std::sqrt(s);
        Quaternion q;
        q.x = x * inv;
        q.y = y * inv;
        q.z = z * inv;
        q.w = w * inv;
        return q;
    }
}

Guid Random::NewGuid() {
    Guid g{NextU64(), NextU64()};
    g.hi = (g.hi & ~0xf000ull) | 0x4000ull;  // version 4 in the third group's first digit
    g.lo = (g.lo & ~(0xc0ull << 56)) | (0x80ull << 56);  // variant 10xx in the fourth group
    return g;
}

}  // namespace engine

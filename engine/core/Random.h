// Random: a seedable, deterministic random source (xoshiro256** seeded by splitmix64).
//
// Every mapping from raw bits to ints, floats, points and rotations is written here with integer
// arithmetic, IEEE division and sqrt only (no std:: distributions, no sin/cos), so one seed gives
// the same sequence with every compiler, standard library and platform.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace engine {

/// A 128-bit identifier; printed as 8-4-4-4-12 lowercase hex, `hi` first.
struct Guid {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;

    friend constexpr bool operator==(const Guid&, const Guid&) = default;
    friend constexpr auto operator<=>(const Guid&, const Guid&) = default;  // by hi, then lo

    /// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx".
    std::string ToString() const;
};

/// Deterministic random source; a plain value (copy it to fork a sequence).
class Random {
public:
    explicit Random(std::uint64_t seed);

    /// Restarts the sequence of `seed`.
    void Seed(std::uint64_t seed);

    /// 64 uniformly random bits.
    std::uint64_t NextU64();

    /// Uniform int in [minInclusive, maxExclusive), without modulo bias; min >= max returns min.
    int Range(int minInclusive, int maxExclusive);

    /// Uniform float in [min, max], both ends included; min > max gives values in [max, min].
    /// Throws std::invalid_argument for a non-finite bound.
    float Range(float min, float max);

    /// Uniform float in [0, 1], both ends included (24-bit resolution).
    float Value();

    /// Uniform point inside (or on) the sphere of radius 1.
    Vector3 InsideUnitSphere();

    /// Uniform random rotation (a unit quaternion).
    Quaternion Rotation();

    /// A random version-4 (RFC 4122 variant) identifier.
    Guid NewGuid();

private:
    std::uint32_t NextU32() { return static_cast<std::uint32_t>(NextU64() >> 32); }
    float SignedValue() { return Value() * 2.0f - 1.0f; }  // in [-1, 1]

    std::uint64_t state_[4];
};

}  // namespace engine

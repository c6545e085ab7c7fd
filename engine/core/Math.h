// Math types of the engine: GLM vectors and quaternions under engine names, and a linear RGBA
// colour.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

/// An RGBA colour with components in 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    friend constexpr bool operator==(const Color&, const Color&) = default;
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// From 8-bit channels (0..255) and an alpha in 0..1.
    static constexpr Color Rgb8(int r, int g, int b, float a = 1) {
        return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, a};
    }
};

/// Packs a colour (clamped to 0..1) as RGBA8, red in the lowest byte.
uint32_t PackColor(const Color& c);

/// Unclamped linear interpolation.
inline constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline constexpr Color Lerp(const Color& a, const Color& b, float t) {
    return a + (b - a) * t;
}

/// Euler angles in degrees (x pitch, y yaw, z roll, applied z, x, y) to a rotation, and back.
Quaternion QuaternionFromEuler(const Vector3& degrees);
Vector3 EulerFromQuaternion(const Quaternion& q);

}  // namespace engine

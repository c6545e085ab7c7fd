#include "game/level/BodyPattern.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/Mesh.h"

namespace game {

namespace {

// The six faces of a cube turned off the axes, so no spot sits exactly on the top, the bottom or
// the rolling axis: the spots spread evenly and every turn of the body moves some of them.
std::array<engine::Vector3, BodyPattern::SPOTS> SpotCentres() {
    const engine::Quaternion turn =
        glm::angleAxis(0.6f, glm::normalize(engine::Vector3{1, 0.4f, 0.7f}));
    std::array<engine::Vector3, BodyPattern::SPOTS> centres{};
    const engine::Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        centres[2 * i] = turn * axes[i];
        centres[2 * i + 1] = -(turn * axes[i]);
    }
    return centres;
}

float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

engine::Color BodyPattern::SpotColor(const engine::Color& base) {
    auto lift = [](float c) { return c + (1 - c) * LIGHTEN; };
    return {lift(base.r), lift(base.g), lift(base.b), base.a};
}

void BodyPattern::Paint(engine::Mesh& mesh, const engine::Color& base) {
    const std::array<engine::Vector3, SPOTS> centres = SpotCentres();
    const engine::Color spot = SpotColor(base);
    // Factor per channel: the spot's shade over the base (a black channel stays black).
    auto factor = [](float to, float from) { return from > 1e-3f ? to / from : 1.0f; };
    const engine::Vector3 full{factor(spot.r, base.r), factor(spot.g, base.g),
                               factor(spot.b, base.b)};
    const float cosInner = std::cos(SPOT_INNER), cosOuter = std::cos(SPOT_OUTER);
    mesh.colors.resize(mesh.positions.size());
    for (size_t v = 0; v < mesh.positions.size(); ++v) {
        const float length = glm::length(mesh.positions[v]);
        const engine::Vector3 d =
            length > 1e-6f ? mesh.positions[v] / length : engine::Vector3{0, 1, 0};
        float weight = 0;
        for (const engine::Vector3& c : centres)
            weight = std::max(weight, Smooth(cosOuter, cosInner, glm::dot(d, c)));
        const engine::Vector3 f = glm::mix(engine::Vector3{1}, full, weight);
        mesh.colors[v] = {f.x, f.y, f.z, 1};
    }
}

}  // namespace game

// BodyTemplates: the player's body templates, one engine::Prefab per colour and size. Each
// builds a pressure cloth icosphere (642 particles) with its renderer (soft spots of a lighter
// shade in its vertex colours, BodyPattern) and its eyes (BodyFace), a capsule collider, a
// kinematic rigid body and an animator whose "Ride" trigger lifts the body and flies it off
// along +Z (root motion).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

namespace engine {
class AnimationClip;
}

namespace game {

class BodyTemplates {
public:
    static constexpr float REST_PRESSURE = 3;
    static constexpr int SUBDIVISIONS = 3;  // 642 vertices

    /// Every template the game picks from.
    static std::vector<engine::Prefab> All();
    /// One template: a body of `radius` world units in `color`, named `name`.
    static engine::Prefab Make(std::string name, const engine::Color& color, float radius);
    /// The ride off: up 2 in 0.6 s, then up and forward to (0, 6, 30) by 4 s.
    static std::shared_ptr<const engine::AnimationClip> RideClip();
};

}  // namespace game

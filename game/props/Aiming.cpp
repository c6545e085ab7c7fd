/*
 * Shows the aim as a thin arc on the ground and a crosshair at the target. Awake starts with both
 * hidden, and each Calculate call either hides them or sets them up again in full. Hiding means
 * zero radius or zero scale, and either object may be unset.
 */
#include "game/props/Aiming.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/ShapeRenderer.h"

namespace game {
namespace {
// Degrees per radian: GUIDE_WIDTH and atan2 are in radians, the disc's angles in degrees.
constexpr float kDegrees = 57.29578f;
}  // namespace

void Aiming::Awake() {
    if (engine::DiscShape* guide = _guideLine.Get()) {
        guide->angleEnd = 0;
        guide->radius = 0;
    }
    Owner().SetLocalPosition({0, 0, 0});
    if (engine::SceneObject* crosshair = _crosshair.Get()) crosshair->SetLocalScale({0, 0, 0});
    if (engine::DiscShape* guide = _guideLine.Get()) guide->angleStart = GUIDE_WIDTH * kDegrees;
}

void Aiming::Calculate(const engine::Vector3& ground, const engine::Vector3& target,
                       bool hasTarget) {
    _hasTarget = hasTarget;
    engine::DiscShape* guide = _guideLine.Get();
    engine::SceneObject* crosshair = _crosshair.Get();
    if (!hasTarget) {
        if (guide) guide->radius = 0;
        if (crosshair) crosshair->SetLocalScale({0, 0, 0});
        return;
    }
    // The guide lies flat (its XY plane on the ground, local +Y along world +Z): an angle θ of
    // the arc points along (cos θ, 0, sin θ).
    Owner().SetPosition(ground);
    Owner().SetRotation(engine::QuaternionFromEuler({90, 0, 0}));
    const engine::Vector3 to = target - ground;
    // Height is ignored: an offset of (3, 5, 4) gives a heading of about 53 degrees and a radius
    // of 5.
    const float heading = std::atan2(to.z, to.x);
    if (guide) {
        guide->radius = std::sqrt(to.x * to.x + to.z * to.z);
        guide->angleStart = (heading - GUIDE_WIDTH * 0.5f) * kDegrees;
        guide->angleEnd = (heading + GUIDE_WIDTH * 0.5f) * kDegrees;
    }
    if (crosshair) {
        // Placed after the owner has moved and tilted, which would otherwise drag along a
        // crosshair parented to it.
        crosshair->SetPosition(target + engine::Vector3(0, 0, -0.3f));
        crosshair->SetRotation(engine::Quaternion(1, 0, 0, 0));
        crosshair->SetLocalScale({1, 1, 1});
    }
}

}  // namespace game

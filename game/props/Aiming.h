// Aiming: the ground guide of the cannon. A flat wedge (a disc arc on the ground) reaches from the
// body to the aimed target and a crosshair ring stands on the target, facing back along the road;
// with no target both shrink away. The guide's object is placed in world space by Calculate.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/ShapeRenderer.h"
#include "game/app/Element.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class Aiming : public Element {
public:
    static constexpr float GUIDE_WIDTH = 0.2617994f;  // radians (π/12): the wedge's opening

    // Scene settings.
    void SetCrosshair(engine::SceneObject* crosshair) { _crosshair = crosshair; }
    engine::SceneObject* Crosshair() const { return _crosshair.Get(); }
    void SetGuideLine(engine::DiscShape* guide) { _guideLine = guide; }
    engine::DiscShape* GuideLine() const { return _guideLine.Get(); }

    /// Guide end angle 0 and radius 0, own position at the origin, crosshair scale 0; then the
    /// guide's start angle π/12.
    void Awake() override;
    /// Lays the guide on the ground at `ground` (the body's foot) pointing at `target`, and the
    /// crosshair on the target; with no target (`hasTarget` false) both are hidden.
    void Calculate(const engine::Vector3& ground, const engine::Vector3& target, bool hasTarget);
    bool HasTarget() const { return _hasTarget; }

private:
    engine::Ref<engine::SceneObject> _crosshair;
    engine::Ref<engine::DiscShape> _guideLine;
    bool _hasTarget = false;
};

}  // namespace game

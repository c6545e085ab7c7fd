// Obstacle: a gate on the road. When the body's follow point enters its "ColliderPass" trigger the
// guide particles stop and the frame blinks (Hit); when it leaves, a green rectangle outline
// bursts out of the opening and fades (Explode). The burst's fade runs once per gate: a gate passed
// again shows its outline fully transparent. At its first frame the gate binds its own force zones
// to the player's soft-body solver and switches them on.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/softbody/BlinkHighlighter.h"
#include "engine/physics/softbody/ForceZone.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/tween/Tween.h"
#include "game/app/Element.h"

namespace game {

class Obstacle : public Element {
public:
    static constexpr float EXPLODE_DURATION = 0.5f;        // seconds of every burst tween
    static constexpr float EXPLODE_ALPHA = 200;            // outline alpha (of 255) at the start
    static constexpr float EXPLODE_END_THICKNESS = 0.02f;  // metres

    // Editor values (set by the gate builder).
    engine::Ref<engine::ParticleSystem> _guide;
    engine::Ref<engine::BlinkHighlighter> _blinker;
    engine::Ref<engine::RectangleShape> _explodeLine;
    engine::Vector2 _explodeLineOriginSize{1, 1};  // metres, the outline at the burst's start
    engine::Vector2 _explodeLineTargetSize{2, 2};  // metres, where it grows to
    std::vector<engine::Ref<engine::ForceZone>> _forces;

    /// Binds every force zone to the player control's solver and activates its object.
    void Start() override;

    /// The body entered the gate: the guide stops, the frame blinks.
    void Hit();
    /// The body left the gate: the outline bursts (RGBA (0, 211, 78, 200) growing from the origin
    /// to the target size in 0.5 s OutCubic, its alpha falling with a 0..1 value tweened InCubic,
    /// its thickness going to 0.02 in 0.5 s OutQuad) and a light haptic pulse.
    void Explode();

    /// The burst's fade value: 0 before the first burst, 1 once it has faded out.
    float TweenValue() const { return _tweenValue; }

private:
    void SetAlpha();

    float _tweenValue = 0;
    engine::Tween _sizeTween, _fadeTween, _thicknessTween;
};

}  // namespace game

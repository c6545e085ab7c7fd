// ParticleManager: hands out pooled one-shot particle effects by name, parented under its
// container, and holds the long-lived effects placed in the scene (trail, spark, dust, speed trail,
// death). A caller of GenerateEffect places the effect, plays it and starts its return
// (DestroyAuto.Trigger). The scene effects follow the player's body (FollowBody, every frame):
// the trail (puffs dropped as it rolls and a ribbon on the road) plays from AddTrail to
// RemoveTrail or RemoveEffect; the speed trail plays while the trail does and the body is fast.
#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "game/app/Element.h"

namespace game {

class ParticleManager : public Element {
public:
    static constexpr float SPEED_TRAIL_SPEED =
        3.8f;                                   // m/s over the ground (a body cruises at about 3.4)
    static constexpr float TRAIL_LIFT = 0.06f;  // m above the body's bottom
    static constexpr float TRAIL_LIGHTEN = 0.3f;  // share of white in the trail's shade

    /// The scene's own effects, as the scene builder places them; any may be null.
    struct SceneEffects {
        engine::ParticleSystem* trail = nullptr;
        engine::ParticleSystem* spark = nullptr;
        engine::ParticleSystem* dustBackground = nullptr;
        engine::ParticleSystem* speedTrail = nullptr;
        engine::ParticleSystem* death = nullptr;
    };

    /// Parent of pooled effects and score sprites (editor-set; may be null: scene roots).
    engine::SceneObject* Container() const { return _container.Get(); }
    void SetContainer(engine::SceneObject* container) { _container = container; }
    void SetSceneEffects(const SceneEffects& effects);

    /// Takes `name` from the object pool (a new copy when none is free), parents it under the
    /// container and returns its particle system. An unknown name, or a template without a
    /// particle system, is logged and gives nullptr (a copy without one goes back to the pool).
    engine::ParticleSystem* GenerateEffect(std::string_view name);
    /// The same, parented under `parent` (null: a scene root).
    engine::ParticleSystem* GenerateEffect(std::string_view name, engine::SceneObject* parent);

    /// Starts the trail afresh behind the body (its particles and ribbon cleared first), in a
    /// light shade of the body's `tint`.
    void AddTrail(const engine::Color& tint = engine::Color::White());
    /// If the trail is playing: stops it and clears its particles. Otherwise nothing changes.
    void RemoveTrail();
    /// Stops the trail and the speed trail from emitting; what they left fades out.
    void RemoveEffect();
    /// The body's world box and mean velocity this frame: the trail follows its bottom, the
    /// speed trail its centre and speed.
    void FollowBody(const engine::Bounds& bounds, const engine::Vector3& velocity);
    /// Plays the speed trail while the trail plays and `speed` (m/s) is above SPEED_TRAIL_SPEED,
    /// else lets it fade.
    void TriggerEffectForSpeedTrail(float speed);
    /// A puff of dust at `position` (where the body touched down), from the pool ("EffectDust").
    void AddLandingEffect(const engine::Vector3& position);
    /// The death burst at `position`, in the body's `color`.
    void AddDeathEffect(const engine::Vector3& position, const engine::Color& color);
    /// The finish's burst of stars and confetti at `position`.
    void TriggerEffectForFinish(const engine::Vector3& position);

private:
    static void PlayAt(engine::ParticleSystem* effect, const engine::Vector3& position);

    engine::Ref<engine::SceneObject> _container;
    engine::Ref<engine::ParticleSystem> _effectTrail, _effectSpark, _effectDustBackground,
        _effectSpeedTrail, _effectDeath;
};

}  // namespace game

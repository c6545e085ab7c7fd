// ParticleManager: hands out pooled one-shot particle effects by name, parented under its
// container, and holds the long-lived effects placed in the scene (trail, spark, dust, speed trail,
// death). A caller of GenerateEffect places the effect, plays it and starts its return
// (DestroyAuto.Trigger).
#pragma once

#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/app/Element.h"

namespace game {

class ParticleManager : public Element {
public:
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
    /// If the trail is playing: stops it and clears its particles. Otherwise nothing changes.
    void RemoveTrail();

private:
    engine::Ref<engine::SceneObject> _container;
    engine::Ref<engine::ParticleSystem> _effectTrail, _effectSpark, _effectDustBackground,
        _effectSpeedTrail, _effectDeath;
};

}  // namespace game

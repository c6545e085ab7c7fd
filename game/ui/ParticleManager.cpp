#include "game/ui/ParticleManager.h"

#include "engine/core/Log.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/ObjectPool.h"

namespace game {

void ParticleManager::SetSceneEffects(const SceneEffects& effects) {
    _effectTrail = effects.trail;
    _effectSpark = effects.spark;
    _effectDustBackground = effects.dustBackground;
    _effectSpeedTrail = effects.speedTrail;
    _effectDeath = effects.death;
}

engine::ParticleSystem* ParticleManager::GenerateEffect(std::string_view name) {
    return GenerateEffect(name, _container.Get());
}

engine::ParticleSystem* ParticleManager::GenerateEffect(std::string_view name,
                                                        engine::SceneObject* parent) {
    ObjectPool& pool = App().Manager().ObjectPool();
    engine::SceneObject* effect = pool.GetObjectForType(name, true);
    if (!effect) {
        engine::LogError("ParticleManager.GenerateEffect: the object pool has no effect \"{}\"",
                         name);
        return nullptr;
    }
    auto* particles = effect->GetComponent<engine::ParticleSystem>();
    if (!particles) {
        engine::LogError("ParticleManager.GenerateEffect: \"{}\" has no particle system", name);
        pool.PoolObject(effect);
        return nullptr;
    }
    effect->SetParent(parent);
    return particles;
}

void ParticleManager::RemoveTrail() {
    engine::ParticleSystem* trail = _effectTrail.Get();
    if (!trail || !trail->IsPlaying()) return;
    trail->Stop(true, true);
}

}  // namespace game

/*
 * Plays two kinds of effect. The trail, speed trail, spark and death effects are single scene
 * objects given through SetSceneEffects and restarted in place, while named effects such as the
 * landing dust are taken from the object pool. FollowBody moves the trails with the body and
 * starts or stops the speed trail, which depends on the main trail being played by AddTrail.
 */
#include "game/ui/ParticleManager.h"

#include "engine/core/Log.h"
#include "engine/render/TrailRenderer.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/ObjectPool.h"
#include "game/props/DestroyAuto.h"

namespace game {

namespace {

// The ribbon is an optional component on the trail's own scene object, so callers must expect
// null.
engine::TrailRenderer* RibbonOf(engine::ParticleSystem* trail) {
    return trail ? trail->Owner().GetComponent<engine::TrailRenderer>() : nullptr;
}

}  // namespace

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

// The effect comes back parented but neither placed nor played; that is left to the caller, as
// AddLandingEffect shows.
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
        // Handed back before the failure is reported, so the object taken is not lost to the pool.
        pool.PoolObject(effect);
        return nullptr;
    }
    effect->SetParent(parent);
    return particles;
}

void ParticleManager::AddTrail(const engine::Color& tint) {
    engine::ParticleSystem* trail = _effectTrail.Get();
    if (!trail) return;
    // Blends the tint towards white by TRAIL_LIGHTEN, where 0 would keep the tint and 1 would give
    // white. The alpha already set on the effect is kept.
    const engine::Color light = engine::Lerp(tint, engine::Color::White(), TRAIL_LIGHTEN);
    trail->settings.startColor = {light.r, light.g, light.b, trail->settings.startColor.a};
    trail->Stop(true, true);
    trail->Play(true);
    if (engine::TrailRenderer* ribbon = RibbonOf(trail)) {
        ribbon->startColor = {light.r, light.g, light.b, ribbon->startColor.a};
        ribbon->endColor = {1, 1, 1, 0};
        // Drops the points of an earlier run before emission starts, so the new ribbon is not
        // joined to the old one.
        ribbon->Clear();
        ribbon->emitting = true;
    }
}

void ParticleManager::RemoveTrail() {
    engine::ParticleSystem* trail = _effectTrail.Get();
    if (!trail || !trail->IsPlaying()) return;
    trail->Stop(true, true);
    if (engine::TrailRenderer* ribbon = RibbonOf(trail)) {
        ribbon->Clear();
        ribbon->emitting = false;
    }
}

// Unlike RemoveTrail, this does not clear the ribbon: it stops growing, but what is already drawn
// is not wiped at once.
void ParticleManager::RemoveEffect() {
    if (engine::ParticleSystem* trail = _effectTrail.Get()) trail->Stop(true);
    if (engine::TrailRenderer* ribbon = RibbonOf(_effectTrail.Get())) ribbon->emitting = false;
    if (engine::ParticleSystem* speed = _effectSpeedTrail.Get()) speed->Stop(true);
}

void ParticleManager::FollowBody(const engine::Bounds& bounds, const engine::Vector3& velocity) {
    const engine::Vector3 centre = bounds.Center();
    if (engine::ParticleSystem* trail = _effectTrail.Get())
        trail->Owner().SetPosition({centre.x, bounds.min.y + TRAIL_LIFT, centre.z});
    if (engine::ParticleSystem* speed = _effectSpeedTrail.Get()) {
        speed->Owner().SetPosition(centre);
        // Only motion along the ground counts, so a fall does not set off the streaks: a velocity
        // of (3, -10, 4) has a ground speed of 5. Below 0.001 the last rotation is kept, since a
        // zero vector cannot be normalized.
        const engine::Vector3 ground{velocity.x, 0, velocity.z};
        // Streaks fly back along the body's way.
        if (glm::length(ground) > 1e-3f)
            speed->Owner().SetRotation(glm::quatLookAtLH(-glm::normalize(ground), {0, 1, 0}));
        TriggerEffectForSpeedTrail(glm::length(ground));
    }
}

void ParticleManager::TriggerEffectForSpeedTrail(float speed) {
    engine::ParticleSystem* effect = _effectSpeedTrail.Get();
    if (!effect) return;
    const engine::ParticleSystem* trail = _effectTrail.Get();
    // Without a playing main trail the speed trail is stopped at any speed. The IsPlaying checks
    // below act on changes alone, so repeated calls do not restart the effect.
    const bool fast = speed > SPEED_TRAIL_SPEED && trail && trail->IsPlaying();
    if (fast && !effect->IsPlaying()) effect->Play(true);
    if (!fast && effect->IsPlaying()) effect->Stop(true);
}

void ParticleManager::AddLandingEffect(const engine::Vector3& position) {
    engine::ParticleSystem* dust = GenerateEffect("EffectDust");
    if (!dust) return;
    PlayAt(dust, position);
    // Starts the timer that gives the pooled dust back; without it the object would stay out of
    // the pool.
    if (auto* destroy = dust->Owner().GetComponent<DestroyAuto>()) destroy->Trigger();
}

void ParticleManager::AddDeathEffect(const engine::Vector3& position, const engine::Color& color) {
    engine::ParticleSystem* death = _effectDeath.Get();
    if (!death) return;
    // There is one death effect, so its colour is set before each play, and a second death
    // restarts it at the new place.
    death->settings.startColor = color;
    PlayAt(death, position);
}

void ParticleManager::TriggerEffectForFinish(const engine::Vector3& position) {
    PlayAt(_effectSpark.Get(), position);
}

// Stops the effect before moving it, so that Play begins a new run at the new position. Null is
// accepted, which lets TriggerEffectForFinish pass its reference unchecked.
void ParticleManager::PlayAt(engine::ParticleSystem* effect, const engine::Vector3& position) {
    if (!effect) return;
    effect->Stop(true);
    effect->Owner().SetPosition(position);
    effect->Play(true);
}

}  // namespace game

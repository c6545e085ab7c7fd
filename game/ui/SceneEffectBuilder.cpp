#include "game/ui/SceneEffectBuilder.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/ui/EffectTextures.h"

namespace game {

namespace {

using engine::ParticleSettings;
using engine::ParticleShape;

// A world-space system that waits to be played.
ParticleSettings Waiting(int maxParticles, float lifetime) {
    ParticleSettings s;
    s.playOnAwake = false;
    s.simulationSpace = engine::SimulationSpace::World;
    s.maxParticles = maxParticles;
    s.startLifetime = lifetime;
    s.rateOverTime = 0;
    return s;
}

engine::ParticleSystem* AddSystem(engine::SceneObject& o, const ParticleSettings& s) {
    auto* ps = o.AddComponent<engine::ParticleSystem>();
    ps->settings = s;
    return ps;
}

// Soft pale puffs left on the road as the body rolls, and a glossy ribbon under them.
engine::ParticleSystem* Trail(engine::SceneObject& parent) {
    engine::SceneObject* o = parent.CreateChild("EffectTrail");
    ParticleSettings s = Waiting(64, 0.7f);
    s.rateOverDistance = 3;  // per metre rolled
    s.shape = ParticleShape::Sphere;
    s.shapeRadius = 0.25f;
    s.startSpeed = 0.15f;
    s.startSize = 0.3f;
    s.endSizeMultiplier = 0.2f;
    s.startColor = {1, 1, 1, 0.85f};  // tinted per play
    s.endColor = {1, 1, 1, 0};
    engine::ParticleSystem* trail = AddSystem(*o, s);
    auto* ribbon = o->AddComponent<engine::TrailRenderer>();
    ribbon->emitting = false;
    ribbon->time = 0.6f;
    ribbon->startWidth = 0.9f;
    ribbon->endWidth = 0.1f;
    ribbon->startColor = {1, 1, 1, 0.9f};  // tinted per play
    ribbon->endColor = {1, 1, 1, 0};
    ribbon->minVertexDistance = 0.15f;
    ribbon->maxPoints = 64;
    return trail;
}

// Thin bright dots shot back from around the body: at speed they read as streaks.
engine::ParticleSystem* SpeedTrail(engine::SceneObject& parent) {
    ParticleSettings s = Waiting(48, 0.25f);
    s.rateOverTime = 90;
    s.shape = ParticleShape::Cone;
    s.shapeRadius = 0.6f;
    s.shapeAngle = 4;
    s.startSpeed = 4;
    s.startSize = 0.1f;
    s.endSizeMultiplier = 0.4f;
    s.startColor = {1, 1, 1, 0.85f};
    s.endColor = {0.8f, 0.9f, 1, 0};
    s.additive = true;
    return AddSystem(*parent.CreateChild("EffectSpeedTrail"), s);
}

// Drops of the body flung out (their colour set per death) and a white puff.
engine::ParticleSystem* Death(engine::SceneObject& parent) {
    engine::SceneObject* o = parent.CreateChild("EffectDeath");
    ParticleSettings drops = ParticleSettings::Burst(36, 1.0f);
    drops.shape = ParticleShape::Sphere;
    drops.shapeRadius = 0.4f;
    drops.startSpeed = 5;
    drops.startSize = 0.32f;
    drops.endSizeMultiplier = 0.3f;
    drops.gravityModifier = 0.9f;
    drops.endColor = {1, 1, 1, 0.2f};
    engine::ParticleSystem* death = AddSystem(*o, drops);
    ParticleSettings puff = ParticleSettings::Burst(14, 0.7f);
    puff.shape = ParticleShape::Sphere;
    puff.shapeRadius = 0.5f;
    puff.startSpeed = 1.5f;
    puff.startSize = 0.6f;
    puff.endSizeMultiplier = 2;
    puff.startColor = {1, 1, 1, 0.8f};
    puff.endColor = {1, 1, 1, 0};
    AddSystem(*o->CreateChild("Puff"), puff);
    return death;
}

// Gold stars and two colours of confetti thrown up and raining back.
engine::ParticleSystem* Finish(engine::SceneObject& parent) {
    engine::SceneObject* o = parent.CreateChild("EffectSpark");
    o->SetLocalEulerAngles({-90, 0, 0});  // the emission axis points up
    auto shower = [](int count, float size) {
        ParticleSettings s = ParticleSettings::Burst(count, 1.6f);
        s.shape = ParticleShape::Cone;
        s.shapeRadius = 0.6f;
        s.shapeAngle = 40;
        s.startSpeed = 8;
        s.startSize = size;
        s.gravityModifier = 1.1f;
        s.endSizeMultiplier = 0.6f;
        return s;
    };
    ParticleSettings stars = shower(22, 0.5f);
    stars.startColor = {1, 0.85f, 0.3f, 1};
    stars.endColor = {1, 1, 1, 0};
    stars.texture = EffectTextures::Star();
    engine::ParticleSystem* finish = AddSystem(*o, stars);
    const engine::Color confetti[] = {{1, 0.35f, 0.6f, 1}, {0.3f, 0.85f, 1, 1}};
    for (const engine::Color& c : confetti) {
        ParticleSettings s = shower(24, 0.22f);
        s.startColor = c;
        s.endColor = {1, 1, 1, 0.3f};
        AddSystem(*o->CreateChild("Confetti"), s);
    }
    return finish;
}

}  // namespace

ParticleManager::SceneEffects SceneEffectBuilder::Build(engine::SceneObject& parent) {
    return {.trail = Trail(parent),
            .spark = Finish(parent),
            .speedTrail = SpeedTrail(parent),
            .death = Death(parent)};
}

}  // namespace game

#include "game/level/JumpEmoji.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/ui/EffectTextures.h"

namespace game {

namespace {

// One burst when played, no loop; its own seed, so showing the emoji never shifts the game's
// random sequence.
engine::ParticleSettings Burst(int count, float lifetime) {
    engine::ParticleSettings s;
    s.playOnAwake = false;
    s.looping = false;
    s.duration = 0.2f;
    s.rateOverTime = 0;
    s.bursts = {{0, count}};
    s.maxParticles = 2 * count;  // room for a new burst while one fades
    s.startLifetime = lifetime;
    s.autoRandomSeed = false;
    s.randomSeed = 7;
    return s;
}

}  // namespace

engine::Prefab JumpEmoji::Template() {
    return {NAME, [face = EffectTextures::EmojiFace()](engine::SceneObject& root) {
                engine::ParticleSettings s = Burst(1, LIFETIME);
                s.shape = engine::ParticleShape::Point;
                s.startSpeed = 0;
                s.startSize = FACE_SIZE;
                s.endSizeMultiplier = 1.3f;
                s.endColor = {1, 1, 1, 0};   // fades out
                s.gravityModifier = -0.05f;  // drifts upwards
                s.texture = face;
                root.AddComponent<engine::ParticleSystem>()->settings = s;

                engine::ParticleSettings sparks = Burst(SPARKS, LIFETIME * 0.4f);
                sparks.shape = engine::ParticleShape::Sphere;
                sparks.shapeRadius = 0.3f;
                sparks.startSpeed = 1.6f;
                sparks.startSize = 0.16f;
                sparks.endSizeMultiplier = 0.2f;
                sparks.startColor = {1, 0.85f, 0.35f, 1};
                sparks.endColor = {1, 0.6f, 0.3f, 0};
                sparks.additive = true;
                root.CreateChild("Sparks")->AddComponent<engine::ParticleSystem>()->settings =
                    sparks;
            }};
}

}  // namespace game

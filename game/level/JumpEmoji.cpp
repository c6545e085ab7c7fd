#include "game/level/JumpEmoji.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

namespace game {

engine::Prefab JumpEmoji::Template() {
    return {NAME, [](engine::SceneObject& root) {
                auto* ps = root.AddComponent<engine::ParticleSystem>();
                engine::ParticleSettings& s = ps->settings;
                s.playOnAwake = false;
                s.looping = false;
                s.duration = 0.2f;
                s.rateOverTime = 0;
                s.bursts = {{0, COUNT}};
                s.maxParticles = 3 * COUNT;  // room for a new burst while one fades
                s.startLifetime = LIFETIME;
                s.startSpeed = 0.3f;
                s.startSize = 0.35f;
                s.endSizeMultiplier = 0.6f;
                s.startColor = COLOR;
                s.endColor = {1, 1, 1, 0};   // fades out
                s.gravityModifier = -0.03f;  // drifts upwards
                s.shape = engine::ParticleShape::Sphere;
                s.shapeRadius = 0.2f;
                // Its own seed: showing the emoji never shifts the game's random sequence.
                s.autoRandomSeed = false;
                s.randomSeed = 7;
            }};
}

}  // namespace game

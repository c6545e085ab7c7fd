#include "game/ui/ParticleEffects.h"

#include <memory>
#include <string>

#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/props/DestroyAuto.h"
#include "game/ui/EffectTextures.h"

namespace game {

namespace {

engine::Prefab EffectPrefab(const std::string& name, engine::ParticleSettings settings) {
    return {name, [settings](engine::SceneObject& root) {
                root.SetLocalEulerAngles({-90, 0, 0});  // the emission axis points up
                root.AddComponent<engine::ParticleSystem>()->settings = settings;
                root.AddComponent<DestroyAuto>()->time = settings.startLifetime + 0.2f;
            }};
}

// A spray of small gold stars upwards...
engine::ParticleSettings GetScore(std::shared_ptr<engine::Texture> star) {
    engine::ParticleSettings s = engine::ParticleSettings::Burst(12, 0.6f);
    s.shape = engine::ParticleShape::Cone;
    s.shapeRadius = 0.2f;
    s.shapeAngle = 35;
    s.startSpeed = 4;
    s.startSize = 0.3f;
    s.gravityModifier = 0.6f;
    s.startColor = {1, 0.86f, 0.3f, 1};  // the score's gold
    s.endColor = {1, 1, 1, 0};
    s.endSizeMultiplier = 0.4f;
    s.texture = std::move(star);
    return s;
}

// ...around one big star that pops up with the effect and fades as it rises (the score sprite).
engine::ParticleSettings ScoreStar(std::shared_ptr<engine::Texture> star) {
    engine::ParticleSettings s = engine::ParticleSettings::Burst(1, 0.6f);
    s.simulationSpace = engine::SimulationSpace::Local;
    s.shape = engine::ParticleShape::Point;
    s.startSpeed = 0;
    s.startSize = 0.7f;
    s.endSizeMultiplier = 1.5f;
    s.startColor = {1, 0.9f, 0.45f, 1};
    s.endColor = {1, 1, 1, 0};
    s.texture = std::move(star);
    return s;
}

engine::ParticleSettings Sparkle() {
    engine::ParticleSettings s = engine::ParticleSettings::Burst(18, 0.45f);
    s.shape = engine::ParticleShape::Sphere;
    s.shapeRadius = 0.3f;
    s.startSpeed = 3;
    s.startSize = 0.3f;
    s.startColor = {1, 0.95f, 0.7f, 1};
    s.endColor = {1, 0.8f, 0.4f, 0};
    s.endSizeMultiplier = 0.1f;
    s.additive = true;
    return s;
}

engine::ParticleSettings MatchOff() {
    engine::ParticleSettings s = engine::ParticleSettings::Burst(22, 0.8f);
    s.shape = engine::ParticleShape::Sphere;
    s.shapeRadius = 0.5f;
    s.startSpeed = 1.5f;
    s.startSize = 0.5f;
    s.gravityModifier = 0.3f;
    s.startColor = {1, 1, 1, 0.85f};
    s.endColor = {0.9f, 0.9f, 0.95f, 0};
    s.endSizeMultiplier = 1.6f;
    return s;
}

// A low ring of dust kicked out sideways where the body lands.
engine::ParticleSettings Dust() {
    engine::ParticleSettings s = engine::ParticleSettings::Burst(14, 0.55f);
    s.shape = engine::ParticleShape::Cone;
    s.shapeRadius = 0.35f;
    s.shapeAngle = 80;
    s.startSpeed = 2.2f;
    s.startSize = 0.35f;
    s.gravityModifier = 0.15f;
    s.startColor = {0.96f, 0.93f, 0.86f, 0.8f};
    s.endColor = {1, 1, 1, 0};
    s.endSizeMultiplier = 2.2f;
    return s;
}

}  // namespace

std::vector<ObjectPoolTemplate> ParticleEffectTemplates() {
    std::shared_ptr<engine::Texture> star = EffectTextures::Star();
    engine::Prefab score = EffectPrefab("EffectGetScore", GetScore(star));
    score.build = [spray = score.build, big = ScoreStar(star)](engine::SceneObject& root) {
        spray(root);
        root.CreateChild("ScoreStar")->AddComponent<engine::ParticleSystem>()->settings = big;
    };
    return {
        // A row of coins picked in a quick run shows several scores at once.
        {"EffectGetScore", std::move(score), 6},
        {"EffectSparkle", EffectPrefab("EffectSparkle", Sparkle()), 0},
        // Every contact with a match leaves one for 1.5 s: a body rolling over it makes several.
        {"MatchOff", EffectPrefab("MatchOff", MatchOff()), 12},
        {"EffectDust", EffectPrefab("EffectDust", Dust()), 0}};
}

}  // namespace game

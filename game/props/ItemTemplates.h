// ItemTemplates: one engine::Prefab per pickup item kind, built from the engine's meshes: a small
// saturated gem, an apple (food), a flame, a match stick, a gold coin, a sword blade and a bullet
// pack. Each root carries the item component and a sphere trigger the body touches; the visible
// parts are children. The meshes and materials are made with the template and shared by all its
// instances, so the renderer uploads each once and draws a level's items without state changes.
#pragma once

#include <vector>

#include "engine/core/Prefab.h"

namespace game {

class ItemTemplates {
public:
    static constexpr float TRIGGER_RADIUS = 0.5f;

    static engine::Prefab GemTemplate();
    static engine::Prefab FoodTemplate();
    static engine::Prefab FireTemplate();
    static engine::Prefab MatchTemplate();
    static engine::Prefab CoinTemplate();
    static engine::Prefab BladeTemplate();
    static engine::Prefab BulletPackTemplate();
    /// Every template, in the order of LevelItem::Kind (gem, food, fire, match, coin, blade,
    /// bullet pack).
    static std::vector<engine::Prefab> ByKind();
};

}  // namespace game

// ItemTemplates: one engine::Prefab per pickup item kind, built from the engine's meshes: a small
// saturated gem, an apple (food), a flame, a match stick, a gold coin, a sword blade and a bullet
// pack. Each root carries the item component and a sphere trigger the body touches; the visible
// parts are children.
#pragma once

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
};

}  // namespace game

// WeaponTemplates: the cannon carried on the player's body and the pooled objects of its shots:
// the Hero and Enemy bullets and the belt's cells.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "game/app/ObjectPoolTemplate.h"

namespace game {

class WeaponTemplates {
public:
    static constexpr const char* HERO_BULLET = "BulletHero";
    static constexpr const char* ENEMY_BULLET = "BulletEnemy";
    static constexpr const char* FIRE_EFFECT = "EffectSparkle";

    /// "Cannon": a barrel ("CannonBarrel", its muzzle "CannonHead") on a mount, a kinematic rigid
    /// body the belt hangs from, and its "Aiming" guide with a "Crosshair".
    static engine::Prefab Cannon();
    /// A bullet of `type`: a small sphere with a dynamic rigid body and a sphere collider.
    static engine::Prefab Bullet(const char* name, bool hero);
    /// "BulletCell": one cartridge of the belt, with a small sphere collider.
    static engine::Prefab BulletCell();
    /// The pool entries for the bullets and the cells.
    static std::vector<ObjectPoolTemplate> PoolTemplates();
    /// Where the belt hangs from, in the cannon's local space.
    static engine::Vector3 BeltAnchor();
};

}  // namespace game

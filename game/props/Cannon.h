// Cannon: the player's gun, riding on top of the body. At wake-up it becomes the player's weapon.
// Every frame it follows the body's top, picks the nearest "Block" or "Board" target ahead within
// RANGE (ShotTarget objects of the current level) and shows it with its Aiming guide, the barrel
// turned towards it. Fire shoots one pooled Hero bullet from the muzzle (the head) at that target,
// or straight ahead when there is none, spending a cell of the belt; with an empty belt it does
// nothing. The barrel kicks back (a stretch of its body) on every shot.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/props/Aiming.h"
#include "game/props/Weapon.h"

namespace game {

class ShotTarget;

class Cannon : public Weapon {
public:
    static constexpr float RANGE = 25;          // metres from the muzzle
    static constexpr float AHEAD = 0.5f;        // a target must be this far ahead along +Z
    static constexpr float RIDE_HEIGHT = 0.1f;  // metres above the body's top

    // Scene settings.
    void SetAiming(Aiming* aiming) { _aiming = aiming; }
    Aiming* GetAiming() const { return _aiming.Get(); }
    /// The barrel part that stretches on a shot (the weapon's body when unset).
    void SetStretchWrap(engine::SceneObject* part) { _stretchWrap = part; }

    /// Base wake-up; becomes the player's weapon; takes its place on the body.
    void WakeUp() override;
    /// One shot at the aimed target (or straight ahead), spending a cell; nothing when the belt
    /// is empty or the pool has no bullet.
    void Fire() override;

    /// The target aimed at now, or null.
    ShotTarget* Target() const { return _target.Get(); }
    /// The muzzle's world position (the head, else the object).
    engine::Vector3 Muzzle() const;
    /// Shots fired since creation.
    int ShotCount() const { return _shots; }

    void FixedUpdate() override;
    void Update() override;

private:
    /// Puts the cannon on the body's top; false when there is no body to ride.
    bool Ride();
    /// The nearest target ahead within RANGE, or null.
    ShotTarget* FindTarget();
    /// The current level's targets, gathered again only when its background changes.
    void GatherTargets();
    void Aim();

    engine::Ref<engine::SceneObject> _stretchWrap;
    engine::Ref<Aiming> _aiming;
    engine::Ref<ShotTarget> _target;
    engine::Ref<engine::SceneObject> _targetsOf;    // the background _targets came from
    std::vector<engine::Ref<ShotTarget>> _targets;  // its "Targets", in build order
    engine::Vector3 _ground{0, 0, 0};               // under the body
    int _shots = 0;
};

}  // namespace game

/*
 * Keeps the gun on top of the player's soft body and turns the nearest target into a shot. Update
 * places the gun with Ride, then Aim asks FindTarget for a target and stores it in _target, which
 * Fire reads. Ride has to come first, because it also sets the ground point handed to the guide.
 * Fire repeats both steps and spends a cell only once it holds a usable bullet.
 */
#include "game/props/Cannon.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/softbody/ClothActor.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenEngine.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/app/ObjectPool.h"
#include "game/flow/Game.h"
#include "game/level/Level.h"
#include "game/level/LevelManager.h"
#include "game/level/Player.h"
#include "game/props/Aiming.h"
#include "game/props/Bullet.h"
#include "game/props/BulletCellFactory.h"
#include "game/props/DestroyAuto.h"
#include "game/props/ShotTarget.h"
#include "game/ui/ParticleManager.h"
#include "game/ui/SoundCategory.h"

namespace game {

void Cannon::WakeUp() {
    Weapon::WakeUp();
    App().Manager().Player().SetWeapon(this);
    // The barrel's stretch is a tween on its own part; nothing else needs switching on here.
    if (!_stretchWrap) _stretchWrap = _body;
    Ride();
}

// Works from the body's world bounds, so the gun follows the soft shape as it deforms. With bounds
// from y 0 to 1.5 it sits at 1.6 and _ground lies at 0.02. Without a body both keep their last
// values.
bool Cannon::Ride() {
    const engine::ClothActor* body = App().Manager().Player().SoftBody();
    if (!body) return false;
    const engine::Bounds bounds = body->WorldBounds();
    const engine::Vector3 centre = bounds.Center();
    Owner().SetPosition({centre.x, bounds.max.y + RIDE_HEIGHT, centre.z});
    Owner().SetRotation(engine::Quaternion(1, 0, 0, 0));
    _ground = {centre.x, bounds.min.y + 0.02f, centre.z};
    return true;
}

void Cannon::FixedUpdate() {
    Ride();  // the kinematic body takes this pose in the coming step; the belt hangs from it
}

void Cannon::Update() {
    if (!Ride()) return;
    Aim();
}

engine::Vector3 Cannon::Muzzle() const {
    return _head ? _head->Position() : Owner().Position();
}

void Cannon::GatherTargets() {
    const Level* level = App().Manager().HasLevel() ? App().Manager().Level().Current() : nullptr;
    engine::SceneObject* background = level ? level->Background() : nullptr;
    // A null background also matches a _targetsOf whose object is gone, so the second test makes
    // sure that a list left from that level is still cleared. A background without "Targets" gives
    // an empty list and is not searched again.
    if (background == _targetsOf.Get() && (background || _targets.empty())) return;
    _targetsOf = background;
    _targets.clear();
    engine::SceneObject* holder = background ? background->Find("Targets") : nullptr;
    if (!holder) return;
    for (ShotTarget* target : holder->GetComponentsInChildren<ShotTarget>(true))
        _targets.emplace_back(target);
}

ShotTarget* Cannon::FindTarget() {
    GatherTargets();  // once per level: the frames after it allocate nothing
    const engine::Vector3 from = Owner().Position();
    ShotTarget* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& ref : _targets) {
        ShotTarget* target = ref.Get();
        if (!target || !target->Owner().ActiveInHierarchy()) continue;
        const engine::Vector3 to = target->AimPoint() - from;
        const float distance = glm::length(to);
        // A target exactly 25 m away still counts, one only 0.4 m ahead does not. At equal
        // distances the earlier one in the list stays chosen.
        if (to.z < AHEAD || distance > RANGE || distance >= bestDistance) continue;
        best = target;
        bestDistance = distance;
    }
    return best;
}

void Cannon::Aim() {
    ShotTarget* target = FindTarget();
    _target = target;
    if (Aiming* aiming = _aiming.Get())
        aiming->Calculate(_ground, target ? target->AimPoint() : _ground, target != nullptr);
    // The barrel turns towards what it would hit.
    if (engine::SceneObject* barrel = _body.Get()) {
        engine::Vector3 to =
            target ? target->AimPoint() - barrel->Position() : engine::Vector3(0, 0, 1);
        // Normalising a zero vector would give NaN and spoil the rotation, so a target at the
        // barrel's own position counts as straight ahead.
        if (glm::length(to) < 1e-4f) to = {0, 0, 1};
        barrel->SetRotation(glm::quatLookAtLH(glm::normalize(to), engine::Vector3(0, 1, 0)));
    }
}

void Cannon::Fire() {
    Manager& managers = App().Manager();
    BulletCellFactory& belt = managers.BulletCellFactory();
    if (belt.Count() == 0) return;
    // Refreshes pose and target, since the body may have moved or the target gone since the last
    // Update.
    Ride();
    Aim();
    engine::SceneObject* shot = managers.ObjectPool().GetObjectForType(_bulletName, true);
    auto* bullet = shot ? shot->GetComponent<Bullet>() : nullptr;
    if (!bullet) {
        if (shot) managers.ObjectPool().PoolObject(shot);
        engine::LogWarning("Cannon: no bullet '{}' in the pool; no shot", _bulletName);
        return;
    }
    // Spent only now, so a missing bullet costs no cell. The model gets the count after removal: a
    // belt of 5 reports 4.
    belt.Remove();
    managers.PlaySound(SoundCategory::EffectShot);
    App().Model().Game().SetRemainBulletCount(belt.Count());
    ++_shots;

    const engine::Vector3 muzzle = Muzzle();
    ShotTarget* target = _target.Get();
    const engine::Vector3 direction =
        target ? glm::normalize(target->AimPoint() - muzzle) : engine::Vector3(0, 0, 1);
    shot->SetPosition(muzzle);
    shot->SetRotation(engine::Quaternion(1, 0, 0, 0));
    bullet->Go(direction);
    // Formatted in place (no joined string), so a shot allocates nothing whatever the name.
    if (target)
        engine::Log("Cannon: shot at '{}'", target->Owner().Name());
    else
        engine::Log("Cannon: shot at nothing");

    if (engine::SceneObject* part = _stretchWrap.Get()) {
        engine::TweenEngine& tweens = GetEngine().Tweens();
        // A shot during the previous kick would otherwise start from a squeezed scale and return
        // to that. Two yoyo loops of 0.06 s end at full size after 0.12 s.
        tweens.Kill(part);
        part->SetLocalScale({1, 1, 1});
        tweens.Scale(part, engine::Vector3(1.25f, 1.25f, 0.7f), 0.06f)
            .SetEase(engine::Ease::OutQuad)
            .SetLoops(2, engine::LoopType::Yoyo);
    }
    if (!_fireEffectName.empty()) {
        if (engine::ParticleSystem* effect = managers.Particle().GenerateEffect(_fireEffectName)) {
            effect->Owner().SetPosition(muzzle);
            effect->Play();
            if (auto* destroy = effect->Owner().GetComponent<DestroyAuto>()) destroy->Trigger();
        }
    }
}

}  // namespace game

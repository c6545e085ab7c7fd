/*
 * Builds the player's body for a play and takes it away afterwards. Generate picks a template at
 * random, places it under the root, hands its parts to Player, then adds the weapon and prepares
 * the follow point. Body and weapon are made anew each time, while the emoji and the follow
 * point's sensor, rigid body and relay are reused once present. The relay passes the follow
 * point's trigger events to player control. Only the latest body is remembered, so Remove belongs
 * before the next Generate.
 */
#include "game/level/PlayerFactory.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/softbody/ClothActor.h"
#include "engine/render/ParticleSystem.h"
#include "game/app/BaseApplication.h"
#include "game/app/EnumerableExtension.h"
#include "game/app/Manager.h"
#include "game/level/BodyFace.h"
#include "game/level/JumpEmoji.h"
#include "game/level/Level.h"
#include "game/level/LevelManager.h"
#include "game/level/Player.h"
#include "game/level/PlayerControlManager.h"
#include "game/props/BulletCellFactory.h"
#include "game/props/TriggerListener.h"
#include "game/props/WeaponTemplates.h"

namespace game {

void PlayerFactory::Generate() {
    // Checked before anything is touched: on failure Player keeps the references it had.
    if (_source.empty() || !_root) {
        engine::LogError("PlayerFactory.Generate: {} ; no body built",
                         _source.empty() ? "no body templates" : "no root");
        return;
    }
    const engine::Prefab pick = EnumerableExtension::PickRandom(GetEngine().GetRandom(), _source);
    // Placed before its components awake, so the soft body is built where it stands.
    engine::SceneObject* root = _root.Get();
    // ROOT_HEIGHT is measured in the root's own space: an unrotated, unscaled root at (0, 0, 10)
    // puts the body at (0, 3.5, 10).
    const engine::Vector3 at = root ? root->TransformPoint({0, Player::ROOT_HEIGHT, 0})
                                    : engine::Vector3(0, Player::ROOT_HEIGHT, 0);
    const engine::Quaternion facing = root ? root->Rotation() : engine::Quaternion(1, 0, 0, 0);
    engine::SceneObject* body = GetScene().Instantiate(pick, root, at, facing);
    body->SetLocalScale({1, 1, 1});
    body->SetName("Hero");
    _body = body;

    Player& player = App().Manager().Player();
    player.SetContainer(_container.Get());
    player.SetRoot(_root.Get());
    player.SetFollow(_follow.Get());
    player.SetOrigin(body);
    player.SetAnimator(body->GetComponentInChildren<engine::Animator>(true));
    player.SetSoftBody(body->GetComponentInChildren<engine::ClothActor>(true));
    // The hop's emoji: one effect for the whole run, made under the factory on the first play.
    if (!player.JumpEmoji())
        player.SetJumpEmoji(GetScene()
                                .Instantiate(JumpEmoji::Template(), &Owner())
                                ->GetComponent<engine::ParticleSystem>());
    // Comes after the emoji is set, since the face is given that same effect as its cover.
    if (auto* face = body->GetComponentInChildren<BodyFace>(true))
        face->SetCover(player.JumpEmoji());
    BuildWeapon(*body);

    // Without a follow point the body and weapon are complete, but no sensor exists to report
    // drops, gates or the helicopter, and CheckStall measures nothing.
    if (!_follow) return;
    engine::SceneObject* follow = _follow.Get();
    // A collider already on the follow object is kept as it is, with its own radius and trigger
    // setting.
    if (!follow->GetComponent<engine::Collider>()) {
        auto* sensor = follow->AddComponent<engine::SphereCollider>();
        sensor->SetRadius(FOLLOW_TRIGGER_RADIUS);
        sensor->SetTrigger(true);
    }
    // Trigger overlaps are reported only when one side has a body: the sensor's is kinematic, so
    // it follows the follow object and meets the level's static triggers.
    if (!follow->GetComponent<engine::RigidBody>()) {
        auto* body = follow->AddComponent<engine::RigidBody>();
        body->SetKinematic(true);
        body->SetUseGravity(false);
    }
    // One relay per follow object, pointed at player control.
    auto* relay = follow->GetComponent<TriggerListener>();
    if (!relay) relay = follow->AddComponent<TriggerListener>();
    // Set on every call, so a reused relay is pointed at player control again.
    relay->listener = &App().Manager().PlayerControl().Owner();
}

void PlayerFactory::BuildWeapon(engine::SceneObject& body) {
    if (!_weapon) return;
    engine::SceneObject* weapon = GetScene().Instantiate(*_weapon, &body);
    auto* anchor = weapon->GetComponent<engine::RigidBody>();
    Manager& managers = App().Manager();
    // HasLevel is asked before Level, and Current may still be null; in both cases the bullet
    // count passed on is 0.
    const Level* level = managers.HasLevel() ? managers.Level().Current() : nullptr;
    managers.BulletCellFactory().Initialize(level ? level->BulletCount() : 0, anchor,
                                            WeaponTemplates::BeltAnchor());
}

void PlayerFactory::Remove() {
    // Player is reset while the body still exists, because it holds references into it. With no
    // body built, the reset is all that happens.
    App().Manager().Player().Reset();
    if (_body) GetScene().Destroy(_body.Get());
    _body = nullptr;
}

}  // namespace game

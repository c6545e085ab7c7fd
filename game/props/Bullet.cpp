/*
 * Takes a pooled projectile through one flight. Enabling clears the per-flight state, launching
 * sets the velocity and starts a lifetime timer, and the first contact replaces that timer with a
 * short return delay. Both endings go through the same routine, which stops the body and hands the
 * object back to the pool. Contacts during the delay still reach the scoring path, which pays once
 * per object.
 */
#include "game/props/Bullet.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/app/ObjectPool.h"
#include "game/app/RoutineExtention.h"
#include "game/app/View.h"
#include "game/flow/Game.h"
#include "game/props/ShotTarget.h"
#include "game/timescale/TimeScaleManager.h"
#include "game/ui/HapticManager.h"
#include "game/ui/ScoreScreen.h"
#include "game/ui/SoundCategory.h"

namespace game {

// The two substrings are tested separately and case-sensitively, so a name holding both gives 10 +
// 100 = 110. Score repeats these tests itself, so a change to the names must be made in both
// places.
float Bullet::PointsFor(std::string_view name) {
    float points = 0;
    if (name.find("Block") != std::string_view::npos) points += BLOCK_POINTS;
    if (name.find("Board") != std::string_view::npos) points += BOARD_POINTS;
    return points;
}

void Bullet::OnEnable() {
    _returning = false;
    _scored.clear();
    // Room for a flight's hits, made while the pool lends the bullet rather than at a hit.
    _scored.reserve(SCORED_ROOM);
}

void Bullet::Go(const engine::Vector3& direction, float speed) {
    const float length = glm::length(direction);
    // A direction too short to normalise falls back to world +Z, which avoids dividing by zero.
    const engine::Vector3 along = length > 1e-5f ? direction / length : engine::Vector3(0, 0, 1);
    if (auto* body = GetComponent<engine::RigidBody>()) {
        // A contact in the previous flight turns gravity on, and the pooled body is reused, so
        // each launch turns it off again.
        body->SetUseGravity(false);
        body->SetAngularVelocity({0, 0, 0});
        body->SetVelocity(along * speed);
    }
    // Launching again restarts the countdown, so an earlier timer cannot cut the new flight short.
    StopRoutine(_lifetime);
    _lifetime = StartRoutine(RoutineExtention::Then(engine::WaitForSeconds{LIFETIME}, [this] {
        if (!_returning) ReturnAfter(0);
    }));
}

void Bullet::ReturnAfter(float seconds) {
    // Set before the wait begins, so later contacts do not schedule a second return.
    _returning = true;
    StopRoutine(_lifetime);
    // Owned by the bullet: it ends should the bullet be pooled before.
    StartRoutine(RoutineExtention::Then(engine::WaitForSeconds{seconds}, [this] {
        if (auto* body = GetComponent<engine::RigidBody>()) {
            body->SetVelocity({0, 0, 0});
            body->SetAngularVelocity({0, 0, 0});
        }
        App().Manager().ObjectPool().PoolObject(&Owner());
    }));
}

void Bullet::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.collider) return;
    if (!_returning) {
        ReturnAfter(RETURN_SECONDS);
        // Spent: it drops where it hit instead of skimming on.
        if (auto* body = GetComponent<engine::RigidBody>()) body->SetUseGravity(true);
    }
    // Tested after the return is scheduled: a bullet that is not the hero's is spent by its
    // contact too, but earns nothing.
    if (_characterType != CharacterType::Hero) return;
    Score(collision.collider->Owner());
}

void Bullet::Score(engine::SceneObject& other) {
    const std::string_view name = other.Name();
    const bool block = name.find("Block") != std::string_view::npos;
    const bool board = name.find("Board") != std::string_view::npos;
    if (!block && !board) return;
    // Objects are matched by identity, not name, so two blocks with the same name both score.
    for (const auto& done : _scored)
        if (done.Get() == &other) return;
    _scored.emplace_back(&other);
    Manager& managers = App().Manager();
    App().View().Score().SetHitAnchor(&other);
    Game& game = App().Model().Game();
    if (block) {
        game.UpdateScorePoint(BLOCK_POINTS);
        if (managers.HasHaptic()) managers.Haptic().Trigger(ImpactFeedback::Light);
        managers.PlaySound(SoundCategory::EffectHitBlock);
    }
    if (board) {
        game.UpdateScorePoint(BOARD_POINTS);
        if (managers.HasHaptic()) managers.Haptic().Trigger(ImpactFeedback::Heavy);
        managers.PlaySound(SoundCategory::EffectHitBoard);
        // Points count even after the game has ended, but the slow motion and its sound do not
        // start then.
        if (!game.IsEnd()) {
            managers.TimeScale().TriggerAutoBulletTime(BULLET_TIME_SCALE, BULLET_TIME_IN,
                                                       BULLET_TIME_OUT);
            managers.PlaySound(SoundCategory::EffectBulletTime);
        }
    }
    if (auto* target = other.GetComponent<ShotTarget>()) target->Hit();
    if (auto* body = other.GetComponent<engine::RigidBody>())
        body->AddForce({0, 0, HIT_IMPULSE}, engine::ForceMode::Impulse);
}

}  // namespace game

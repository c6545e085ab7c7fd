/*
 * Drives the soft-bodied player: pushes it, turns size changes into pressure and hops, and keeps
 * the camera target on top of it. Initialize finds the collider, renderer and material under the
 * current origin, and BodyColor and UpdateCameraTarget rely on what it found. Move reads the
 * pressure that UpdateSize last gave the body, so the size also sets how strongly a push acts. A
 * fast enough growth also plays the emoji and fires the weapon, held back by _isJump until a
 * real-time delay ends or Reset clears it.
 */
#include "game/level/Player.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/softbody/ClothActor.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenEngine.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/app/RoutineExtention.h"
#include "game/flow/EventManager.h"
#include "game/flow/Game.h"
#include "game/level/PlayerControlManager.h"
#include "game/props/Weapon.h"
#include "game/ui/CameraManager.h"
#include "game/ui/ParticleManager.h"
#include "game/ui/SoundCategory.h"

namespace game {

::game::Weapon* Player::Weapon() const {
    return _weapon.Get();
}

// The type is written ::game::Weapon because inside this class the plain name Weapon finds the
// method.
void Player::SetWeapon(::game::Weapon* weapon) {
    _weapon = weapon;
}

void Player::SetSoftBody(engine::ClothActor* softBody) {
    _softBody = softBody;
}

void Player::SetJumpEmoji(engine::ParticleSystem* emoji) {
    _jumpEmoji = emoji;
}

void Player::Awake() {
    // Keeps the speed in force before play as the default.
    _defaultSpeed = _speed;
}

void Player::Update() {
    UpdateCameraTarget();
    if (const engine::ClothActor* body = _softBody.Get())
        App().Manager().Particle().FollowBody(body->WorldBounds(), body->AverageVelocity());
}

engine::Color Player::BodyColor() const {
    // White is the fallback while Initialize has found no material.
    if (_materials.empty() || !_materials[0]) return engine::Color::White();
    return _materials[0]->GetColor("_BaseColor");
}

void Player::Initialize() {
    BasicCharacter::Initialize();
    // glm takes w first, so {1, 0, 0, 0} is the identity rotation.
    if (_root) _root->SetLocalRotation({1, 0, 0, 0});
    engine::SceneObject* origin = Origin();
    if (origin) origin->SetLocalRotation({1, 0, 0, 0});
    // The next UpdateSize measures its change from rest, not from the size the previous body ended
    // with.
    _accelerationSize = 0;
    _collider = origin ? origin->GetComponentInChildren<engine::CapsuleCollider>(true) : nullptr;
    auto* renderer = origin ? origin->GetComponentInChildren<engine::MeshRenderer>(true) : nullptr;
    _renderer = renderer;
    _materials.clear();
    if (renderer && renderer->SharedMaterial()) _materials.push_back(renderer->SharedMaterial());
    _meshFilter = renderer;
}

void Player::Reset() {
    BasicCharacter::Reset();
    // A tween still running on the root would go on changing it after the reset.
    if (_root) GetEngine().Tweens().Kill(_root.Get());
    App().Model().Game().SetIsDead(false);
    _isAttack = false;
    _isJump = false;
}

void Player::Show() {
    _isShown = true;
    if (_root) _root->SetActive(true);
}

void Player::Hide() {
    _isShown = false;
    if (!_root) return;
    GetEngine().Tweens().Kill(_root.Get());
    _root->SetActive(false);
}

void Player::Move(const engine::Vector3& direction) {
    engine::ClothActor* body = _softBody.Get();
    if (!body) return;
    const float p = body->Pressure();
    float factor = 1;
    // Below LOW_PRESSURE the push keeps factor 1 and the body gets the low collision material.
    // From there up the push grows in proportion to pressure: at twice the pressure it is twice as
    // strong.
    if (p < LOW_PRESSURE) {
        body->SetCollisionMaterial(_collisionLowMaterial);
    } else {
        body->SetCollisionMaterial(_collisionHighMaterial);
        factor = p;
    }
    _lastPush = direction * factor * PUSH_SCALE;
    body->AddForce(_lastPush, engine::ForceMode::Acceleration);
}

void Player::UpdateSize(float difference) {
    // Hops depend on the growth since the last call, not on the size itself, so holding a large
    // size does not repeat them. The pressure further down uses the full difference.
    const float delta = difference - _accelerationSize;
    engine::ClothActor* body = _softBody.Get();
    if (delta > JUMP_DELTA) {
        if (body) body->AddForce({0, JUMP_IMPULSE, 0}, engine::ForceMode::Impulse);
        ++_jumpImpulseCount;
        if (delta > EMOJI_DELTA) {
            // While _isJump is set, another fast growth still gives the impulse, but no second
            // emoji, sound or shot.
            if (!_isJump) {
                ++_emojiShownCount;
                ShowEmoji(_jumpEmoji.Get());
                App().Manager().PlaySound(SoundCategory::EffectHop);
                ClearJumpLater();
                // The flick that shows the emoji is also the trigger.
                if (::game::Weapon* weapon = _weapon.Get()) weapon->Fire();
            }
            _isJump = true;
        }
    }
    // Written (difference + difference) × 20 + 3 in the tuning notes: 3 at rest, 7 at +0.1.
    if (body) body->SetPressure(std::max(0.0f, (difference + difference) * 20.0f + 3.0f));
    // Stored last, because delta above needs the previous value.
    _accelerationSize = difference;
}

void Player::ClearJumpLater() {
    // Real time: a slowed game must not stretch the hop.
    StopRoutine(_clearJump);
    _clearJump = StartRoutine(RoutineExtention::Then(engine::WaitForSecondsRealtime{JUMP_SECONDS},
                                                     [this] { _isJump = false; }));
}

void Player::ShowEmoji(engine::ParticleSystem* effect) {
    if (!effect) return;
    // Stopped together with its child systems, so that a quick second hop starts the effect
    // afresh.
    effect->Stop(true);
    engine::SceneObject& e = effect->Owner();
    engine::SceneObject* origin = Origin();
    e.SetPosition(origin ? origin->Position() : Owner().Position());
    e.SetLocalScale({0.7f, 0.7f, 0.7f});
    const engine::Camera* camera = App().Manager().Camera().MainCamera();
    if (camera) {
        const engine::Vector3 toCamera = camera->Owner().Position() - e.Position();
        // A camera at the same point gives no direction, and normalizing a zero vector would yield
        // NaN.
        if (glm::length(toCamera) > 1e-5f)
            e.SetRotation(glm::quatLookAtLH(glm::normalize(toCamera), engine::Vector3{0, 1, 0}));
    }
    // The offset is turned by the new rotation, whose +Z faces the camera, so the effect moves 1
    // unit towards the viewer and half a unit up. It must come after the rotation is set.
    e.SetPosition(e.Position() + e.Rotation() * engine::Vector3{0, 0.5f, 1});
    e.ForEachInChildren<engine::ParticleSystem>(
        [](engine::ParticleSystem& ps) { ps.playbackSpeed = 2; }, true);
    effect->Play(true);
}

void Player::UpdateCameraTarget() {
    if (!_meshFilter || !_meshFilter->GetMesh() || !_follow) return;
    // Once the goal is reached the target stays where it was, so the camera does not follow the
    // body further.
    if (App().Manager().PlayerControl().IsGoalIn()) return;
    // World bounds of the simulated body: its top is where the camera and the sensor go. (In
    // the instance's own space this is the mesh centre raised by ROOT_HEIGHT plus half-height.)
    engine::Bounds bounds;
    if (_softBody) {
        bounds = _softBody->WorldBounds();
    } else {
        const engine::Bounds& local = _meshFilter->GetMesh()->GetBounds();
        const engine::SceneObject& holder = _meshFilter->Owner();
        // Without a soft body the box is a vertical line through the mesh centre, since only the
        // centre and height are used below. A mesh 2 high at scale 1.5 gets half = 1.5, which puts
        // the target 1.5 above the centre.
        bounds.min = bounds.max = holder.TransformPoint(local.Center());
        const float half = local.Size().y * 0.5f * holder.LossyScale().y;
        bounds.min.y -= half;
        bounds.max.y += half;
    }
    _follow->SetPosition(bounds.Center() + engine::Vector3{0, bounds.Size().y * 0.5f, 0});
}

void Player::Die() {
    _isDead = true;
    // Both flags are set before the event goes out, so whatever it runs already sees the player as
    // dead.
    App().Model().Game().SetIsDead(true);
    App().Manager().Event().OnGameModeEndFail();
}

void Player::Ride() {
    // Gravity goes off and root motion on, which leaves the movement to the "Ride" animation. A
    // missing body or animator is skipped on its own.
    if (engine::RigidBody* body = Rigidbody()) body->SetUseGravity(false);
    if (engine::Animator* animator = Animator()) {
        animator->SetApplyRootMotion(true);
        animator->SetTrigger("Ride");
    }
}

}  // namespace game

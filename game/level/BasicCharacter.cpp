/*
 * Keeps a character's references and health state. Initialize brings the character back to life at
 * full health, and Reset goes through the virtual Initialize, so a subclass's override runs on
 * reset too.
 */
#include "game/level/BasicCharacter.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void BasicCharacter::SetOrigin(engine::SceneObject* origin) {
    _origin = origin;
    _rigidbody = origin ? origin->GetComponentInChildren<engine::RigidBody>(true) : nullptr;
}

void BasicCharacter::SetAnimator(engine::Animator* animator) {
    _animator = animator;
}

void BasicCharacter::SetRenderer(engine::MeshRenderer* renderer) {
    _renderer = renderer;
}

void BasicCharacter::SetHealthProgress(float value) {
    _healthProgress = value;
    // With DEFAULT_HEALTH 3, a value of 0.5 gives 1.5 and so a health of 2. The value is not
    // clamped.
    _health = static_cast<int>(std::nearbyint(static_cast<float>(DEFAULT_HEALTH) * value));
}

void BasicCharacter::Initialize() {
    _isDead = false;
    _health = DEFAULT_HEALTH;
    _healthProgress = 1;
    if (_renderer && _materialSkinNomal) _renderer->SetSharedMaterial(_materialSkinNomal);
}

void BasicCharacter::Reset() {
    Initialize();
}

}  // namespace game

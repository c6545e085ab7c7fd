// BasicCharacter: the base of the game's characters: health, death, the skin materials and the
// character's instance (its object, rigid body and animator). The instance is owned by the
// scene; the character refers to it and reads null once it is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/app/Element.h"

namespace engine {
class Animator;
class Material;
class MeshRenderer;
class RigidBody;
}  // namespace engine

namespace game {

class BasicCharacter : public Element {
public:
    int DEFAULT_HEALTH = 3;  // full health

    // Properties.
    engine::SceneObject* Container() const { return _container.Get(); }
    void SetContainer(engine::SceneObject* container) { _container = container; }
    engine::SceneObject* Origin() const { return _origin.Get(); }
    /// Sets the instance and keeps its rigid body (on it or below it). The engine has no IK
    /// solver or ragdoll component, so there is nothing more to bind.
    void SetOrigin(engine::SceneObject* origin);
    engine::Animator* Animator() const { return _animator.Get(); }
    void SetAnimator(engine::Animator* animator);
    engine::RigidBody* Rigidbody() const { return _rigidbody.Get(); }
    int Health() const { return _health; }
    void SetHealth(int health) { _health = health; }
    float HealthProgress() const { return _healthProgress; }
    /// Also sets the health to DEFAULT_HEALTH × value, rounded to the nearest integer (halves
    /// to even).
    void SetHealthProgress(float value);
    bool IsDead() const { return _isDead; }
    void SetIsDead(bool dead) { _isDead = dead; }

    // Scene settings.
    void SetMaterialSkinNomal(std::shared_ptr<engine::Material> m) { _materialSkinNomal = m; }
    void SetMaterialSkinDie(std::shared_ptr<engine::Material> m) { _materialSkinDie = m; }
    void SetRenderer(engine::MeshRenderer* renderer);
    engine::MeshRenderer* Renderer() const { return _renderer.Get(); }
    int IdleNWalkHash() const { return _idleNWalkHash; }

    // Virtual operations.
    virtual float Speed() const { return _speed; }
    virtual void SetSpeed(float speed) { _speed = speed; }
    /// Alive at full health; the normal skin on the renderer when both are set.
    virtual void Initialize();
    /// Calls Initialize.
    virtual void Reset();
    virtual void Show() {}
    virtual void Hide() {}
    virtual void Move(const engine::Vector3& /*targetPosition*/) {}
    virtual void Attack() {}
    virtual void Pause() {}
    virtual void Idle() {}
    virtual void Die() {}
    /// Without a ragdoll component in the engine these have nothing to switch.
    virtual void EnableRagdoll() {}
    virtual void DisableRagdoll() {}

    /// The 32-bit FNV-1a hash the animator state hashes use.
    static constexpr int StateHash(std::string_view name) {
        uint32_t h = 2166136261u;
        for (char c : name)
            h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
        return static_cast<int>(h);
    }

protected:
    BasicCharacter() = default;

    std::shared_ptr<engine::Material> _materialSkinNomal;  // normal skin (scene)
    std::shared_ptr<engine::Material> _materialSkinDie;    // death skin (scene)
    engine::Ref<engine::MeshRenderer> _renderer;           // whose material is swapped
    int _health = 5;
    float _healthProgress = 1;  // health as a fraction of DEFAULT_HEALTH
    bool _isDead = false;
    float _speed = 0;                             // nominal speed, world units per second (scene)
    engine::Ref<engine::SceneObject> _container;  // holds the character's instance
    engine::Ref<engine::SceneObject> _origin;     // the character's instance
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::RigidBody> _rigidbody;  // from _origin
    int _idleNWalkHash = StateHash("Base Layer.Idle & Walk");
};

}  // namespace game

// Weapon: the base of the weapons the player carries (Sword, Cannon, Bazooka). At wake-up it takes
// the rigid body of its own object and remembers where its head sits; Stop puts the head back.
// Fire, Reload, Fever and Drop do nothing here.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/app/Element.h"

namespace engine {
class RigidBody;
class SceneObject;
}  // namespace engine

namespace game {

class Weapon : public Element {
public:
    // Scene settings.
    engine::SceneObject* Body() const { return _body.Get(); }
    void SetBody(engine::SceneObject* body) { _body = body; }
    engine::SceneObject* Head() const { return _head.Get(); }
    /// The head's local position is taken at wake-up; set it before.
    void SetHead(engine::SceneObject* head) { _head = head; }
    const std::string& FireEffectName() const { return _fireEffectName; }
    void SetFireEffectName(std::string name) { _fireEffectName = std::move(name); }
    /// The object-pool key of the weapon's projectile.
    const std::string& BulletName() const { return _bulletName; }
    void SetBulletName(std::string name) { _bulletName = std::move(name); }

    engine::RigidBody* Rigidbody() const { return _rigidBody.Get(); }
    const engine::Vector3& HeadOriginPosition() const { return _headOriginPosition; }

    void Awake() override { WakeUp(); }

    /// Takes the own object's rigid body and, with a head, the head's local position.
    virtual void WakeUp();
    virtual void Fire() {}
    /// Puts the head back where it was at wake-up.
    virtual void Stop();
    virtual void Reload() {}
    virtual void Fever() {}
    virtual void Drop() {}

protected:
    engine::Ref<engine::SceneObject> _body;
    engine::Ref<engine::SceneObject> _head;  // may be empty
    std::string _fireEffectName;
    std::string _bulletName;
    engine::Vector3 _headOriginPosition{0, 0, 0};
    engine::Ref<engine::RigidBody> _rigidBody;
};

}  // namespace game

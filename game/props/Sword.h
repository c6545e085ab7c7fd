// Sword: a blade weapon. At wake-up it becomes the player's weapon and keeps its trail. Its blade
// colliders relay their contacts here (CollisionListener); it reacts only to a "Rock" touching the
// "BladeDefault" collider while it swings, and nothing starts a swing, so every contact is ignored.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/TrailRenderer.h"
#include "game/props/IColliderCollisionListener.h"
#include "game/props/Weapon.h"

namespace game {

class Sword : public Weapon, public IColliderCollisionListener {
public:
    // Scene settings.
    void SetCollider(engine::BoxCollider* collider) { _collider = collider; }
    void SetAimTarget(engine::SceneObject* target) { _aimTarget = target; }
    void SetTrail(engine::TrailRenderer* trail) { _trail = trail; }
    void SetBlades(std::vector<engine::Ref<engine::SceneObject>> blades) {
        _blades = std::move(blades);
    }
    int BladeLengh() const { return _bladeStep; }
    void SetBladeLengh(int step) { _bladeStep = step; }

    bool IsAttack() const { return _isAttack; }
    engine::TrailRenderer* OriginTrail() const { return _originTrail.Get(); }

    /// Base wake-up; becomes the player's weapon; keeps the trail as the original one.
    void WakeUp() override;

    /// Passes only a "Rock" on the "BladeDefault" collider during a swing; as no swing starts,
    /// every contact ends here.
    void OnHitEnter(const engine::Collision& other, engine::Collider& sender) override;
    void OnHitStay(const engine::Collision& /*other*/, engine::Collider& /*sender*/) override {}

private:
    engine::Ref<engine::BoxCollider> _collider;
    engine::Ref<engine::SceneObject> _aimTarget;
    engine::Ref<engine::TrailRenderer> _trail;
    std::vector<engine::Ref<engine::SceneObject>> _blades;
    int _bladeStep = 0;
    engine::Ref<engine::TrailRenderer> _originTrail;
    bool _isAttack = false;  // not swinging
};

}  // namespace game

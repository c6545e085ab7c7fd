// Food: a distance-gated item that only the player's body collects (trigger or collision contact
// of an object on layer "PlayerBody"). Hidden until the body comes within 15, then it pops in with
// its animation and blink effect; switched off once passed by more than 3. Collecting it sparkles
// and gives a light haptic pulse.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/app/IUpdatableObject.h"
#include "game/props/PickupItem.h"

namespace game {

class Food : public PickupItem, public IUpdatableObject {
public:
    static constexpr float THRESOLD_SHOWING_DISTANCE = 15;
    static constexpr float THREAOLD_HIDING_DISTANCE = 3;

    engine::ParticleSystem* Effect() const { return _effectBlink.Get(); }
    void SetEffect(engine::ParticleSystem* effect) { _effectBlink = effect; }

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void PlayAnimation() override;
    void StopAnimation() override;
    void Get(engine::Collider& other) override;
    void OnUpdate(float deltaTime) override;

    bool IsShow() const { return _isShow; }

private:
    void Show();

    engine::Ref<engine::ParticleSystem> _effectBlink;
    engine::Ref<engine::MeshRenderer> _renderer;
    engine::Ref<engine::Animator> _animator;
    engine::Vector3 _originScale{1, 1, 1};
    bool _isShow = false;
    float _distance = 0;
};

}  // namespace game

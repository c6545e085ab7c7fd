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
#include "game/props/DistanceGatedItem.h"

namespace game {

class Food : public DistanceGatedItem {
public:
    Food() : DistanceGatedItem(THRESOLD_SHOWING_DISTANCE, THREAOLD_HIDING_DISTANCE) {}

    static constexpr float THRESOLD_SHOWING_DISTANCE = 15;
    static constexpr float THREAOLD_HIDING_DISTANCE = 3;

    engine::ParticleSystem* Effect() const { return _effectBlink.Get(); }
    void SetEffect(engine::ParticleSystem* effect) { _effectBlink = effect; }

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void PlayAnimation() override;
    void StopAnimation() override;
    void Get(engine::Collider& other) override;
    SoundCategory PickupSound() const override { return SoundCategory::EffectPop; }

private:
    void Show() override;

    engine::Ref<engine::ParticleSystem> _effectBlink;
    engine::Ref<engine::MeshRenderer> _renderer;
    engine::Ref<engine::Animator> _animator;
};

}  // namespace game

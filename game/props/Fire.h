// Fire: a distance-gated flame that only the player's body collects (trigger or collision contact
// on layer "PlayerBody"). Its fire effect starts when the body comes within 20 and it is switched
// off once passed by more than 3. Collecting it gives a light haptic pulse.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "game/props/DistanceGatedItem.h"

namespace game {

class Fire : public DistanceGatedItem {
public:
    Fire() : DistanceGatedItem(THRESOLD_SHOWING_DISTANCE, THREAOLD_HIDING_DISTANCE) {}

    static constexpr float THRESOLD_SHOWING_DISTANCE = 20;
    static constexpr float THREAOLD_HIDING_DISTANCE = 3;

    engine::ParticleSystem* Effect() const { return _effectFire.Get(); }
    void SetEffect(engine::ParticleSystem* effect) { _effectFire = effect; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void PlayAnimation() override;
    void StopAnimation() override;
    void Get(engine::Collider& other) override;
    SoundCategory PickupSound() const override { return SoundCategory::EffectShortCoin; }

private:
    void Show() override;

    engine::Ref<engine::ParticleSystem> _effectFire;
};

}  // namespace game

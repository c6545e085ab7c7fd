// Blade: a sword blade that sits as placed. Any trigger contact collects it: a sparkle at the
// blade, a light haptic pulse, and the blade leaves the level (the sword itself is unchanged).
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "game/props/PickupItem.h"

namespace game {

class Blade : public PickupItem {
public:
    engine::ParticleSystem* Effect() const { return _effectBlink.Get(); }
    void SetEffect(engine::ParticleSystem* effect) { _effectBlink = effect; }

    void Awake() override;
    /// Animator speed 0, blink effect stopped with its children, object deactivated.
    void StopAnimation() override;
    void Get(engine::Collider& other) override;

private:
    engine::Ref<engine::ParticleSystem> _effectBlink;
    engine::Ref<engine::Animator> _animator;
};

}  // namespace game

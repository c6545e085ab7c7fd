// PlacedItem: a pickup item that sits as placed from the level's start (a coin, a blade): its
// blink effect and animator stop with the item, which then switches its object off. The kinds
// find their animator and give their own feedback when collected.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "game/props/PickupItem.h"

namespace game {

class PlacedItem : public PickupItem {
public:
    engine::ParticleSystem* Effect() const { return _effectBlink.Get(); }
    void SetEffect(engine::ParticleSystem* effect) { _effectBlink = effect; }

    /// Animator speed 0, blink effect stopped with its children, object deactivated.
    void StopAnimation() override;

protected:
    engine::Ref<engine::ParticleSystem> _effectBlink;
    engine::Ref<engine::Animator> _animator;
};

}  // namespace game

// Coin: an item that sits as placed (the level also lists it among its coins). Any trigger contact
// collects it: a light haptic pulse, a floating score sprite, and the coin leaves the level.
#pragma once

#include "game/props/PlacedItem.h"

namespace game {

class Coin : public PlacedItem {
public:
    void Awake() override;
    void Get(engine::Collider& other) override;
    SoundCategory PickupSound() const override { return SoundCategory::EffectCoinPickup; }
};

}  // namespace game

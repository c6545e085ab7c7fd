// Blade: a sword blade that sits as placed. Any trigger contact collects it: a sparkle at the
// blade, a light haptic pulse, and the blade leaves the level (the sword itself is unchanged).
#pragma once

#include "game/props/PlacedItem.h"

namespace game {

class Blade : public PlacedItem {
public:
    void Awake() override;
    void Get(engine::Collider& other) override;
};

}  // namespace game

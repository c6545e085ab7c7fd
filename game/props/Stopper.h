// Stopper: a barrier that only the home screen shows: every frame, once the game is no longer at
// home (Game.IsHome false), it deactivates its own object, and with it the barrier's collider.
#pragma once

#include "game/app/Element.h"

namespace game {

class Stopper : public Element {
public:
    void Update() override;
};

}  // namespace game

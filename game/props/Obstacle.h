// Obstacle: a gate on the road that reacts when the body passes its "ColliderPass" trigger. Its
// flash and burst come with the obstacles feature; until then both operations do nothing.
#pragma once

#include "game/app/Element.h"

namespace game {

class Obstacle : public Element {
public:
    /// The body entered the gate.
    void Hit() { ++_hitCount; }
    /// The body left the gate.
    void Explode() { ++_explodeCount; }

    int HitCount() const { return _hitCount; }
    int ExplodeCount() const { return _explodeCount; }

private:
    int _hitCount = 0;  // calls so far, for inspection
    int _explodeCount = 0;
};

}  // namespace game

// ParticleManager: pooled particle effects by name. The registry entry exists; its behaviour is
// added with its feature.
#pragma once

#include "game/app/Element.h"

namespace game {

class ParticleManager : public Element {
public:
    /// Removes the body's trail effect (none exists yet).
    void RemoveTrail() {}
};

}  // namespace game

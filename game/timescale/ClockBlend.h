// ClockBlend: how a clock's local scale combines with its parent's effective scale.
#pragma once

namespace game {

enum class ClockBlend {
    Multiplicative = 0,  // parent × local
    Additive = 1,        // parent + local
};

}  // namespace game

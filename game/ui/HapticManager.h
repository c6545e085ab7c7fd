// HapticManager: haptic feedback requests of the game. A pulse request has no effect on the
// device yet: support is reported absent.
#pragma once

#include "game/app/Element.h"

namespace game {

enum class ImpactFeedback { Light = 0, Midium = 1, Heavy = 2 };

class HapticManager : public Element {
public:
    /// A haptic pulse request (no effect).
    void Trigger(ImpactFeedback /*feedback*/) {}
    bool IsSupport() const { return false; }
};

}  // namespace game

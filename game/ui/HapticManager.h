// HapticManager: haptic feedback and its switch. The registry entry exists; its behaviour is added
// with its feature.
#pragma once

#include "game/app/Element.h"

namespace game {

class HapticManager : public Element {};

}  // namespace game

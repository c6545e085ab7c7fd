// TimeScaleManager: the global slow-motion effect. The registry entry exists; its behaviour is
// added with its feature.
#pragma once

#include "game/app/Element.h"

namespace game {

class TimeScaleManager : public Element {};

}  // namespace game

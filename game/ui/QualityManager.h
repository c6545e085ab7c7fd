// QualityManager: the visual quality choice. The registry entry exists; its behaviour is added with
// its feature.
#pragma once

#include "game/app/Element.h"

namespace game {

class QualityManager : public Element {};

}  // namespace game

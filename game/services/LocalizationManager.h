// LocalizationManager: the language choice. The registry entry exists; its behaviour is added with
// its feature.
#pragma once

#include "game/app/Element.h"

namespace game {

class LocalizationManager : public Element {};

}  // namespace game

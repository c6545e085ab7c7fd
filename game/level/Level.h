// Level: one level object of the scene (its road, props and items). The level content arrives
// with level building; this is the object the factory activates.
#pragma once

#include "game/app/Element.h"

namespace game {

class Level : public Element {};

}  // namespace game

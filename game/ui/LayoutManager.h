// LayoutManager: the screen layout for the device's aspect ratio. The registry entry exists; its
// behaviour is added with its feature.
#pragma once

#include "game/app/Element.h"

namespace game {

class LayoutManager : public Element {};

}  // namespace game

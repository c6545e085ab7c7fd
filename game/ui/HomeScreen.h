// HomeScreen: one of the game's screens (shown and hidden by the game modes).
#pragma once

#include "game/ui/BasicScreen.h"

namespace game {

class HomeScreen : public BasicScreen {};

}  // namespace game

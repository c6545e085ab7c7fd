// Coin: the pickup item that the level also lists among its coins.
#pragma once

#include "game/props/PickupItem.h"

namespace game {

class Coin : public PickupItem {};

}  // namespace game

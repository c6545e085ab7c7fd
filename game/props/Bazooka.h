// Bazooka: a weapon with the base behaviour only.
#pragma once

#include "game/props/Weapon.h"

namespace game {

class Bazooka : public Weapon {};

}  // namespace game

// DamageScreen: a full-screen layer of the EndFail mode. It keeps the base Show and Hide, so it is
// present there but stays fully transparent and takes no input.
#pragma once

#include "game/ui/BasicScreen.h"

namespace game {

class DamageScreen : public BasicScreen {};

}  // namespace game

// DebugConsoleManager: the developer console. The registry entry exists; its behaviour is added
// with its feature.
#pragma once

#include "game/app/Element.h"

namespace game {

class DebugConsoleManager : public Element {};

}  // namespace game

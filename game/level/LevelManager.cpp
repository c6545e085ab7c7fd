#include "game/level/LevelManager.h"

#include "game/level/Level.h"

namespace game {

void LevelManager::SetCurrent(Level* level) {
    _current = level;
}

}  // namespace game

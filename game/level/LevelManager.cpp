#include "game/level/LevelManager.h"

#include "game/level/Level.h"

namespace game {

void LevelManager::SetCurrent(Level* level) {
    _current = level;
}

}  // namespace game

namespace game {

void LevelManager::StartProcess() {
    _running = true;
    if (Level* level = _current.Get()) level->GenerateBackground(Owner());
}

void LevelManager::StopProcess() {
    _running = false;
    if (Level* level = _current.Get()) {
        level->RemovePickupItems();
        level->RemoveBackground();
    }
}

}  // namespace game

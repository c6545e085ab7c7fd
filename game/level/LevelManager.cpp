/*
 * Each start has the current level generate its background, each stop removes that level's items
 * and background, and the collision boxes handed over beforehand are switched on a single time.
 */
#include "game/level/LevelManager.h"

#include "engine/core/SceneObject.h"
#include "game/app/RoutineExtention.h"
#include "game/level/Level.h"

namespace game {

engine::SceneObject& LevelManager::Background() const {
    if (engine::SceneObject* c = _containerBackground.Get()) return *c;
    return Owner();
}

void LevelManager::SetCurrent(Level* level) {
    _currentLevel = level;
}

void LevelManager::SetBackground(engine::SceneObject* container) {
    _containerBackground = container;
}

void LevelManager::SetColliderBoxs(std::vector<engine::SceneObject*> boxes) {
    _colliderBoxs.assign(boxes.begin(), boxes.end());
}

void LevelManager::StartProcess() {
    _running = true;
    if (Level* level = _currentLevel.Get()) level->GenerateBackground();
    if (_isInit) return;
    // The boxes wait for the end of the frame. _isInit is set only here and StopProcess leaves it
    // alone, so later starts return above and the boxes are not touched again.
    StartRoutine(RoutineExtention::Then(engine::WaitForEndOfFrame{}, [this] {
        if (_isInit) return;  // a second start in the same frame
        for (auto& box : _colliderBoxs)
            if (engine::SceneObject* b = box.Get()) b->SetActive(true);
        _isInit = true;
    }));
}

void LevelManager::StopProcess() {
    _running = false;
    if (Level* level = _currentLevel.Get()) {
        level->RemovePickupItems();
        level->RemoveBackground();
    }
}

}  // namespace game

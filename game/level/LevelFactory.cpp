/*
 * Maps the running level number onto the scene's level objects and keeps just the chosen one
 * active. Generate takes its candidates from All, finds the wanted one by its object name and
 * remembers it for Current and Remove.
 */
#include "game/level/LevelFactory.h"

#include <string>

#include "engine/core/Log.h"
#include "game/app/BaseApplication.h"
#include "game/app/Model.h"
#include "game/flow/Game.h"
#include "game/level/Level.h"

namespace game {

std::vector<Level*> LevelFactory::All() const {
    std::vector<Level*> out;
    // Once a list has been set the children are not consulted, even if every level in it is gone.
    if (!_levels.empty()) {
        for (const auto& l : _levels)
            if (Level* level = l.Get()) out.push_back(level);
        return out;
    }
    for (int i = 0; i < Owner().ChildCount(); ++i)
        if (auto* level = Owner().Child(i)->GetComponent<Level>()) out.push_back(level);
    return out;
}

void LevelFactory::SetLevels(const std::vector<Level*>& levels) {
    _levels.assign(levels.begin(), levels.end());
}

Level* LevelFactory::Generate() {
    const std::vector<Level*> levels = All();
    const int n = static_cast<int>(levels.size());
    if (n == 0) {
        engine::LogError("LevelFactory: the scene holds no level objects");
        return nullptr;
    }
    const int number = App().Model().Game().CurrentLevel();
    // The remainder of a negative number is negative in C++, hence the added n. With five levels,
    // 12 gives 2, 10 gives 0 and so 5, and -1 gives 4.
    int k = ((number % n) + n) % n;
    if (k == 0) k = n;
    const std::string wanted = "Level" + std::to_string(k);

    for (Level* level : levels)
        level->Owner().SetActive(level->Owner().Name() == wanted);
    _currentLevel = nullptr;
    for (Level* level : levels) {
        if (level->Owner().Name() == wanted) {
            _currentLevel = level;
            level->Owner().SetActive(true);
            return level;
        }
    }
    // By now every level object is inactive and Current is null.
    engine::LogError("LevelFactory: no level object named {}", wanted);
    return nullptr;
}

// The reference is kept, so Current still returns the level after it is switched off.
void LevelFactory::Remove() {
    if (Level* level = _currentLevel.Get()) level->Owner().SetActive(false);
}

}  // namespace game

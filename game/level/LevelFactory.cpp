#include "game/level/LevelFactory.h"

#include "game/level/Level.h"

namespace game {

Level* LevelFactory::Generate() {
    // Levels are this object's children; the first one serves until level choice exists.
    for (int i = 0; i < Owner().ChildCount(); ++i) {
        if (auto* level = Owner().Child(i)->GetComponent<Level>()) {
            level->Owner().SetActive(true);
            _current = level;
            return level;
        }
    }
    return nullptr;
}

void LevelFactory::Remove() {
    if (Level* level = _current.Get()) level->Owner().SetActive(false);
}

}  // namespace game

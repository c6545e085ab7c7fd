// LevelFactory: chooses and activates the level object for the current level number: level
// numbers 1..n play Level1..Leveln, n+1 plays Level1 again, and so on.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/app/Element.h"

namespace game {

class Level;

class LevelFactory : public Element {
public:
    /// Every level object of the scene, in any order. While none are set, the Level components
    /// on this object's children serve.
    std::vector<Level*> All() const;
    void SetLevels(const std::vector<Level*>& levels);

    /// Activates "Level{k}" (k = L mod n, 0 -> n, L the play-state record's level number),
    /// deactivates every other level object and returns it; null (logged) when there is none.
    Level* Generate();
    /// Deactivates the scene object of Current.
    void Remove();
    Level* Current() const { return _currentLevel.Get(); }

private:
    std::vector<engine::Ref<Level>> _levels;
    engine::Ref<Level> _currentLevel;
};

}  // namespace game

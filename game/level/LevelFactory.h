// LevelFactory: chooses and activates the level object for the current level number.
#pragma once

#include "engine/core/Object.h"
#include "game/app/Element.h"

namespace game {

class Level;

class LevelFactory : public Element {
public:
    /// Activates the level to play and returns it (none while the scene holds no levels).
    Level* Generate();
    /// Deactivates the current level's object.
    void Remove();
    Level* Current() const { return _current.Get(); }

private:
    engine::Ref<Level> _current;
};

}  // namespace game

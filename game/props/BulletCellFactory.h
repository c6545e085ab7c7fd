// BulletCellFactory: the weapon's belt of bullet cells. The registry entry exists; its behaviour is
// added with its feature.
#pragma once

#include "game/app/Element.h"

namespace game {

class BulletCellFactory : public Element {
public:
    /// Empties the belt.
    void RemoveAll() {}
};

}  // namespace game

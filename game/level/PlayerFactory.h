// PlayerFactory: creates the player's body for a play and removes it after.
#pragma once

#include "game/app/Element.h"

namespace game {

class PlayerFactory : public Element {
public:
    void Generate() { _generated = true; }
    void Remove() { _generated = false; }
    bool HasBody() const { return _generated; }

private:
    bool _generated = false;
};

}  // namespace game

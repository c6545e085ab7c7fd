// Player: the player's character: health, visibility and death.
#pragma once

#include "game/app/Element.h"

namespace game {

class Player : public Element {
public:
    int DEFAULT_HEALTH = 3;  // full health

    /// Back to full health, alive.
    void Initialize() {
        _isDead = false;
        _health = DEFAULT_HEALTH;
    }
    void Show() { _isShown = true; }
    int Health() const { return _health; }
    bool IsDead() const { return _isDead; }
    bool IsShown() const { return _isShown; }

private:
    int _health = 5;
    bool _isDead = false;
    bool _isShown = false;
};

}  // namespace game

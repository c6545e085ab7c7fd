// SoundManager: plays the game's sounds by category. Initialize prepares the sources; the sounds
// themselves are added with the audio module.
#pragma once

#include "game/app/Element.h"

namespace game {

class SoundManager : public Element {
public:
    void Initialize() { _initialized = true; }
    bool IsInitialized() const { return _initialized; }

private:
    bool _initialized = false;
};

}  // namespace game

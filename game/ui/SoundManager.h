// SoundManager: plays the game's sounds by category. Initialize prepares the sources; the sounds
// themselves are added with the audio module.
#pragma once

#include "game/app/Element.h"
#include "game/ui/SoundCategory.h"

namespace game {

class SoundManager : public Element {
public:
    void Initialize() { _initialized = true; }
    bool IsInitialized() const { return _initialized; }
    /// Plays a category. Until the audio module provides the sounds this only counts requests.
    void Play(SoundCategory /*category*/, bool /*loop*/ = false, float /*duration*/ = 0,
              float /*delay*/ = 0) {
        ++_playRequests;
    }
    int PlayRequests() const { return _playRequests; }

private:
    bool _initialized = false;
    int _playRequests = 0;
};

}  // namespace game

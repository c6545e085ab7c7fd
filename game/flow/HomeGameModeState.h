// HomeGameModeState: the Home mode. Builds the level and the player for the next play, shows the
// home screens, and holds the bottom of the back-key stack while Home is current.
#pragma once

#include "game/flow/BasicGameModeState.h"
#include "game/flow/IBackKey.h"

namespace game {

class HomeGameModeState : public BasicGameModeState, public IBackKey {
public:
    /// Play flags: home, not paused; the play-state record is reset (level from the user record).
    void Initialize() override;
    /// Screens: HomeScreen, LevelProgressScreen.
    void SetScreen() override;
    void ProcessIn() override;
    void ProcessOut() override;
    void Reset() override {}

    /// The back key at home is taken and ignored.
    bool PressBackKey() override { return true; }
};

}  // namespace game

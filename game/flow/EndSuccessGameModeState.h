// EndSuccessGameModeState: the EndSuccess mode. Saves the won play into the user record, shows the
// success screen, frames the goal and tells the publisher the game finished.
#pragma once

#include "game/flow/BasicGameModeState.h"

namespace game {

class EndSuccessGameModeState : public BasicGameModeState {
public:
    /// Play flags: not tutorial, not home, paused, ended, cleared.
    void Initialize() override;
    /// Screens: SuccessScreen, LevelProgressScreen.
    void SetScreen() override;
    void ProcessIn() override;
    void ProcessOut() override;
    void Reset() override {}
};

}  // namespace game

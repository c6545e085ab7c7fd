// EndFailGameModeState: the EndFail mode. Saves the lost play, frames the end and shows the fail
// screens 0.4 s of game time after its entry (a show still pending when the mode is left is
// dropped).
#pragma once

#include "game/flow/BasicGameModeState.h"

namespace game {

class EndFailGameModeState : public BasicGameModeState {
public:
    /// Play flags: not tutorial, not home, paused, ended, not cleared.
    void Initialize() override;
    /// Screens: FailScreen, LevelProgressScreen, DamageScreen.
    void SetScreen() override;
    void ProcessIn() override;
    void ProcessOut() override;
    void Reset() override {}
};

}  // namespace game

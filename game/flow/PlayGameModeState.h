// PlayGameModeState: the Play mode. Starts input, player control and the score screens for one
// play and tells the publisher a game started.
#pragma once

#include "game/flow/BasicGameModeState.h"

namespace game {

class PlayGameModeState : public BasicGameModeState {
public:
    /// Play flags: not home, not paused, not ended, nobody dead.
    void Initialize() override;
    /// Screens: LevelProgressScreen, ScoreScreen.
    void SetScreen() override;
    void ProcessIn() override;
    void ProcessOut() override;
    void Reset() override {}
};

}  // namespace game

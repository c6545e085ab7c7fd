// TitlescreenGameModeState: the Title mode. Shows the title screen and moves on to Home 1.5 s of
// game time after its entry.
#pragma once

#include "game/flow/BasicGameModeState.h"

namespace game {

class TitlescreenGameModeState : public BasicGameModeState {
public:
    /// Play flags: not paused; the play-state record is reset.
    void Initialize() override;
    /// Screens: TitleScreen.
    void SetScreen() override;
    void ProcessIn() override;
    void ProcessOut() override;
    void Reset() override {}
};

}  // namespace game

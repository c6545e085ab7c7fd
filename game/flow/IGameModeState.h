// IGameModeState: the steps of one game mode: entry, exit and choosing its screens.
#pragma once

namespace game {

class IGameModeState {
public:
    virtual ~IGameModeState() = default;
    /// Entry: runs after the state's set-up (Initialize), at once or after the change's delay.
    virtual void ProcessIn() = 0;
    /// Exit: runs at the moment another mode is requested.
    virtual void ProcessOut() = 0;
    /// Makes this mode's screens the screen manager's active list.
    virtual void SetScreen() = 0;
};

}  // namespace game

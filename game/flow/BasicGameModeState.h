// BasicGameModeState: the base of the mode states. Each state sits on its own child object of the
// GameModeManager's object and serves the one mode set in `mode`; every state overrides all five
// operations, which the base leaves unimplemented.
#pragma once

#include "game/app/Element.h"
#include "game/app/Initializable.h"
#include "game/flow/GameMode.h"
#include "game/flow/IGameModeState.h"

namespace game {

class IGameModeContext;

class BasicGameModeState : public Element, public Initializable, public IGameModeState {
public:
    /// The mode this state serves (set by the scene builder).
    GameMode mode = GameMode::Title;
    /// The machine holding this state, set by it at creation; it is the parent object's component
    /// and outlives the state.
    IGameModeContext* context = nullptr;

    // Each throws std::logic_error("not implemented") unless overridden.
    void Initialize() override;
    void SetScreen() override;
    void ProcessIn() override;
    void ProcessOut() override;
    void Reset() override;
};

}  // namespace game

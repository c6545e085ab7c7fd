// GameModeManager: the game-mode state machine. It holds one state per playable mode (the state
// components on its object's direct children) and switches between them with Change: the old
// state's exit and the mode bookkeeping happen at the request, the new state's set-up and entry at
// once or after a delay in game time. Every effective change is traced as ev "mode".
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/app/Element.h"
#include "game/app/Initializable.h"
#include "game/flow/GameMode.h"
#include "game/flow/IGameModeContext.h"

namespace game {

class BasicGameModeState;

class GameModeManager : public Element, public Initializable, public IGameModeContext {
public:
    /// The states in child order, filled at creation.
    std::vector<engine::Ref<BasicGameModeState>> modeStateList;
    /// The current state; none until the first change.
    engine::Ref<BasicGameModeState> modeState;

    /// Collects the states of the direct children (a child without one is logged and skipped)
    /// and makes this manager their context. Runs at creation.
    void Initialize() override;
    void Reset() override {}

    /// The first listed state serving `mode`; logs an error and returns nullptr when none does.
    BasicGameModeState* GetState(GameMode mode);
    /// Makes `state` current and records the mode change in the play-state record (when the model
    /// registry is set); false when `state` already is current. A null state while one is current,
    /// or a state that is not a BasicGameModeState, is an argument error.
    bool SetState(IGameModeState* state) override;
    /// Requests `mode`: the current state's exit runs at once when the mode's state differs, then
    /// the new state's Initialize and ProcessIn run at once (delay <= 0) or `delay` game seconds
    /// later, on whichever state is current then. Requesting the current mode only records it as
    /// the target. A mode without a state is logged and changes nothing, not even the target.
    void Change(GameMode mode, float delay);

    void Awake() override { Initialize(); }
};

}  // namespace game

/*
 * Moves the game from one mode to another. Initialize gathers the states from the child objects;
 * Change finds the wanted one, runs the old state's exit, lets SetState record the switch, and
 * then enters the new state directly or through a routine. The first change has no exit to run, as
 * no state is current yet.
 */
#include "game/flow/GameModeManager.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "game/app/BaseApplication.h"
#include "game/app/Model.h"
#include "game/app/RoutineExtention.h"
#include "game/flow/BasicGameModeState.h"
#include "game/flow/Game.h"

namespace game {

void GameModeManager::Initialize() {
    // Keeps a repeated Initialize from listing the states twice.
    modeStateList.clear();
    engine::SceneObject& self = Owner();
    for (int i = 0; i < self.ChildCount(); ++i) {
        engine::SceneObject* child = self.Child(i);
        if (auto* state = child->GetComponent<BasicGameModeState>())
            modeStateList.emplace_back(state);
        else
            engine::LogError("Not exist component !! : {}", child->Name());
    }
    for (const auto& state : modeStateList)
        state->context = this;
}

BasicGameModeState* GameModeManager::GetState(GameMode mode) {
    for (const auto& ref : modeStateList) {
        BasicGameModeState* state = ref.Get();
        // A Ref reads null once its state is destroyed, so such entries are skipped.
        if (state && state->mode == mode) return state;
    }
    engine::LogError("Not exist state !!! : {}", GameModeName(mode));
    return nullptr;
}

bool GameModeManager::SetState(IGameModeState* state) {
    BasicGameModeState* previous = modeState.Get();
    // Tested before the null check, so null with no current state returns false instead of
    // throwing. The cast makes both sides pointers to the same base class.
    if (state == static_cast<IGameModeState*>(previous)) return false;
    if (!state) throw std::invalid_argument("GameModeManager.SetState: state is null");
    auto* next = dynamic_cast<BasicGameModeState*>(state);
    if (!next)
        throw std::invalid_argument("GameModeManager.SetState: state is not a BasicGameModeState");

    modeState = next;
    if (App().HasModel()) {
        Game& game = App().Model().Game();
        // Copied before the current mode is overwritten: going from Play to EndFail leaves Play as
        // previous.
        game.SetPrevGameMode(game.CurrentGameMode());
        game.SetCurrentGameMode(next->mode);
    }
    GetEngine().GetTrace().Emit("mode", {{"from", previous ? GameModeName(previous->mode) : "None"},
                                         {"to", GameModeName(next->mode)}});
    return true;
}

void GameModeManager::Change(GameMode mode, float delay) {
    BasicGameModeState* state = GetState(mode);
    // A mode without a state (GetState has logged it) is refused before anything changes, so the
    // current state is neither left nor replaced.
    if (!state) return;
    if (App().HasModel()) App().Model().Game().SetTargetGameMode(mode);

    BasicGameModeState* current = modeState.Get();
    // The exit runs while modeState and CurrentGameMode still name the old mode, with the target
    // already set.
    if (current && state != current) current->ProcessOut();

    const bool changed = SetState(state);
    if (!changed || !modeState) return;
    if (delay > 0) {
        // The entry runs on the state current when the wait ends, which a later change may have
        // replaced: later changes do not cancel this one.
        StartRoutine(RoutineExtention::Then(engine::WaitForSeconds{delay}, [this] {
            if (BasicGameModeState* entered = modeState.Get()) {
                entered->Initialize();
                entered->ProcessIn();
            }
        }));
    } else {
        // Initialize goes first because the states choose their flags and screens there, and
        // ProcessIn shows those screens.
        state->Initialize();
        state->ProcessIn();
    }
}

}  // namespace game

// IGameModeContext: what a mode state knows of the machine that holds it.
#pragma once

namespace game {

class IGameModeState;

class IGameModeContext {
public:
    virtual ~IGameModeContext() = default;
    /// Makes `state` current; false when it already was.
    virtual bool SetState(IGameModeState* state) = 0;
};

}  // namespace game

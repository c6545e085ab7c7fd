/*
 * Gives every mode-state operation a body that throws std::logic_error, so an operation that a
 * state fails to override shows up at its first call.
 */
#include "game/flow/BasicGameModeState.h"

#include <stdexcept>

namespace game {

void BasicGameModeState::Initialize() {
    throw std::logic_error("not implemented");
}
void BasicGameModeState::SetScreen() {
    throw std::logic_error("not implemented");
}
void BasicGameModeState::ProcessIn() {
    throw std::logic_error("not implemented");
}
void BasicGameModeState::ProcessOut() {
    throw std::logic_error("not implemented");
}
void BasicGameModeState::Reset() {
    throw std::logic_error("not implemented");
}

}  // namespace game

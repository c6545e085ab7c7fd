// InputAction: the actions of a press, one bit each so that a set of them fits one 32-bit mask.
#pragma once

#include <cstdint>

namespace game {

enum class InputAction : int32_t {
    None = 0,
    Down = 2,
    Up = 4,
    Hold = 8,
    HoldReady = 16,
    Drag = 32,
};

constexpr InputAction operator|(InputAction a, InputAction b) {
    return static_cast<InputAction>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr InputAction operator&(InputAction a, InputAction b) {
    return static_cast<InputAction>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}

}  // namespace game

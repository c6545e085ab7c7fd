// ClockKey: the conventional keys of global clocks.
#pragma once

namespace game {

struct ClockKey {
    /// The root of the clock hierarchy.
    static constexpr const char* Root = "Root";
};

}  // namespace game

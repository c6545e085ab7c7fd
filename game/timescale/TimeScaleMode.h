// TimeScaleMode: which clock a time-scale group follows.
#pragma once

namespace game {

enum class TimeScaleMode {
    Local = 0,   // the LocalClock on the group's own object
    Global = 1,  // the GlobalClock registered under the group's globalClockKey
};

}  // namespace game

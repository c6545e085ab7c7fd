// GlobalClock: a clock named by a key, carried by the scene's TimeScaleControl and registered
// there under its key; other clocks name it as their parent and groups in global mode follow it.
#pragma once

#include <string>

#include "game/timescale/Clock.h"

namespace game {

class GlobalClock : public Clock {
public:
    const std::string& Key() const { return _key; }
    void SetKey(std::string key) { _key = std::move(key); }

private:
    std::string _key;
};

}  // namespace game

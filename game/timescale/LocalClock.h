// LocalClock: the clock of one TimeScaleGroup in local mode, on the group's own object. The
// control registers it under its parentKey.
#pragma once

#include "game/timescale/Clock.h"

namespace game {

class LocalClock : public Clock {
public:
    /// The group on the same object (found at creation).
    TimeScaleGroup* timeScaleGroup = nullptr;

    /// Throws std::logic_error "Missing TimeScaleGroup for local watch." without a group.
    void Awake() override;

protected:
    /// Finds the components this clock works with on its object.
    virtual void CacheComponents();
};

}  // namespace game

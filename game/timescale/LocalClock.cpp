/*
 * Ties a local clock to the TimeScaleGroup on its own object at wake-up, throwing when there is
 * none.
 */
#include "game/timescale/LocalClock.h"

#include <stdexcept>

#include "game/timescale/TimeScaleGroup.h"

namespace game {

void LocalClock::Awake() {
    CacheComponents();
}

void LocalClock::CacheComponents() {
    timeScaleGroup = GetComponent<TimeScaleGroup>();
    if (!timeScaleGroup) throw std::logic_error("Missing TimeScaleGroup for local watch.");
}

}  // namespace game

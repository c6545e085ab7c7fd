// DestroyAuto: returns its pooled one-shot effect to the object pool `time` seconds of game time
// after Trigger.
#pragma once

#include "engine/core/Routine.h"
#include "game/app/Element.h"

namespace game {

class DestroyAuto : public Element {
public:
    float time = 1;  // seconds of game time from Trigger to the return

    /// When the object is active: waits `time` game seconds (a routine owned by this component,
    /// ended early if the object is deactivated), then gives the object back to the pool. A
    /// second Trigger before the return restarts the wait. An inactive object is left alone.
    void Trigger();

private:
    engine::RoutineHandle _routine;
};

}  // namespace game

/*
 * Gives an effect back to its pool after a delay that each new Trigger restarts.
 */
#include "game/props/DestroyAuto.h"

#include "engine/core/SceneObject.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/ObjectPool.h"
#include "game/app/RoutineExtention.h"

namespace game {

void DestroyAuto::Trigger() {
    if (!Owner().ActiveInHierarchy()) return;
    StopRoutine(_routine);  // one pending return per hand-out
    _routine = StartRoutine(RoutineExtention::Then(engine::WaitForSeconds{time}, [this] {
        // Cleared before the object is pooled, so the next Trigger finds no finished routine to
        // stop.
        _routine = {};
        App().Manager().ObjectPool().PoolObject(&Owner());
    }));
}

}  // namespace game

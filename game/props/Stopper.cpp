/*
 * Switches the barrier off at the first update away from home; nothing here switches it on again.
 */
#include "game/props/Stopper.h"

#include "engine/core/SceneObject.h"
#include "game/app/BaseApplication.h"
#include "game/app/Model.h"
#include "game/flow/Game.h"

namespace game {

void Stopper::Update() {
    if (!App().Model().Game().IsHome()) Owner().SetActive(false);
}

}  // namespace game

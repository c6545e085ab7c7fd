/*
 * Passes on a fixed value instead of toggling, so a repeated contact asks for the same state.
 */
#include "game/props/Dropper.h"

#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/level/PlayerControlManager.h"

namespace game {

void Dropper::OnTriggerEnter(engine::Collider& /*other*/) {
    App().Manager().PlayerControl().SetIsDropping(dropEnabled);
}

}  // namespace game

/*
 * Shuts a placed item down; animator and effect may each be missing, and the object is deactivated
 * last.
 */
#include "game/props/PlacedItem.h"

#include "engine/core/SceneObject.h"

namespace game {

void PlacedItem::StopAnimation() {
    if (_animator) _animator->speed = 0;
    if (_effectBlink) _effectBlink->Stop(true);
    Owner().SetActive(false);
}

}  // namespace game

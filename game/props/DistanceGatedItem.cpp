/*
 * Measures the player's distance on each update and turns it into one Reveal and, later, the stop.
 */
#include "game/props/DistanceGatedItem.h"

#include "engine/core/SceneObject.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/RoutineExtention.h"
#include "game/app/UpdatableObjectManager.h"

namespace game {

void DistanceGatedItem::Start() {
    _originScale = Owner().LocalScale();
    PlayAnimation();
}

void DistanceGatedItem::BeginWatching() {
    App().Manager().UpdatableObject().Add(this);
    StartRoutine(RoutineExtention::Then(engine::WaitForSeconds{0.05f}, [this] {
        _distance = PlayerDistance();
        if (_distance < showing_) Reveal();
    }));
}

void DistanceGatedItem::OnUpdate(float /*deltaTime*/) {
    if (!CanMeasure()) return;
    _distance = PlayerDistance();
    if (_distance < showing_ && !_isShow) Reveal();
    // Distance is negative once the item lies behind: with hiding_ at 5, it stops below -5.
    // _isShow stays true, so StopAnimation may be called again while updates go on.
    if (_isShow && _distance < -hiding_) StopAnimation();
}

void DistanceGatedItem::Reveal() {
    Show();
    _isShow = true;
}

}  // namespace game

/*
 * Turns visibility events into start and stop calls on a control that is looked up in Awake and,
 * if need be, again at the event.
 */
#include "game/props/ControlAnimationByCameraVisible.h"

#include "engine/core/SceneObject.h"
#include "game/props/IAnimationControl.h"

namespace game {

void ControlAnimationByCameraVisible::Awake() {
    FindControl();
}

void ControlAnimationByCameraVisible::FindControl() {
    _animationControl = nullptr;
    _controlComponent = nullptr;
    if (engine::SceneObject* o = target.Get()) {
        _animationControl = o->GetComponentInChildren<IAnimationControl>(true);
        _controlComponent = dynamic_cast<engine::Component*>(_animationControl);
    }
}

IAnimationControl* ControlAnimationByCameraVisible::Control() {
    // An empty reference means never found or destroyed since, so the search runs again at each
    // event until it succeeds.
    if (!_controlComponent) FindControl();  // the target may have been set after creation
    return _controlComponent ? _animationControl : nullptr;
}

void ControlAnimationByCameraVisible::OnBecameVisible() {
    if (IAnimationControl* c = Control()) c->StartAnimation();
}

void ControlAnimationByCameraVisible::OnBecameInvisible() {
    if (IAnimationControl* c = Control()) c->StopAnimation();
}

}  // namespace game

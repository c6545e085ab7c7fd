/*
 * Turns trigger contacts into start and stop calls on a sound control, which is looked up in Awake
 * and again whenever it is missing.
 */
#include "game/props/ControlSoundByCollider.h"

#include "engine/core/SceneObject.h"
#include "game/props/ISoundControl.h"

namespace game {

void ControlSoundByCollider::Awake() {
    FindControl();
}

void ControlSoundByCollider::FindControl() {
    _soundControl = nullptr;
    _controlComponent = nullptr;
    if (engine::SceneObject* o = target.Get()) {
        _soundControl = o->GetComponentInChildren<ISoundControl>(true);
        _controlComponent = dynamic_cast<engine::Component*>(_soundControl);
    }
}

ISoundControl* ControlSoundByCollider::Control() {
    if (!_controlComponent) FindControl();  // the target may have been set after creation
    return _controlComponent ? _soundControl : nullptr;
}

void ControlSoundByCollider::OnTriggerEnter(engine::Collider& /*other*/) {
    if (ISoundControl* c = Control()) c->StartSound();
}

// Repeats on each step of contact, so StartSound must bear being called while already playing.
void ControlSoundByCollider::OnTriggerStay(engine::Collider& /*other*/) {
    if (ISoundControl* c = Control()) c->StartSound();
}

// With two colliders inside, one leaving stops the sound and the other's next stay call starts it
// again.
void ControlSoundByCollider::OnTriggerExit(engine::Collider& /*other*/) {
    if (ISoundControl* c = Control()) c->StopSound();
}

}  // namespace game

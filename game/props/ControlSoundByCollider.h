// ControlSoundByCollider: plays the target's sound while something stays in the trigger on this
// object: StartSound when a contact begins and on every physics step it continues, StopSound when
// it ends. Needs a trigger collider on its own object. Without an ISoundControl on the target it
// does nothing.
#pragma once

#include "engine/core/Object.h"
#include "game/app/Element.h"

namespace game {

class ISoundControl;

class ControlSoundByCollider : public Element {
public:
    /// The object whose ISoundControl (on it or its children) is started and stopped.
    engine::Ref<engine::SceneObject> target;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void FindControl();
    /// The control found on the target, or nullptr when there is none (or it is gone).
    ISoundControl* Control();

    ISoundControl* _soundControl = nullptr;
    engine::Ref<engine::Component> _controlComponent;  // the same object, watched for destruction
};

}  // namespace game

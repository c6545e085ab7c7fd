// ControlAnimationByCameraVisible: runs the target's animation only while this object's renderer
// is seen by a camera. The renderer reports visibility after each rendered frame
// (OnBecameVisible when some camera sees it, OnBecameInvisible when none does any more), so a prop
// off screen costs nothing. Needs a MeshRenderer on its own object.
#pragma once

#include "engine/core/Object.h"
#include "game/app/Element.h"

namespace game {

class IAnimationControl;

class ControlAnimationByCameraVisible : public Element {
public:
    /// The object whose IAnimationControl (on it or its children) is started and stopped.
    engine::Ref<engine::SceneObject> target;

    void Awake() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    void FindControl();
    /// The control found on the target, or nullptr when the target or the control is gone.
    IAnimationControl* Control();

    IAnimationControl* _animationControl = nullptr;
    engine::Ref<engine::Component> _controlComponent;  // the same object, watched for destruction
};

}  // namespace game

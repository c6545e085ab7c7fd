// IAnimationControl: an animation that can be started and stopped from outside, e.g. by
// ControlAnimationByCameraVisible while its prop is on screen.
#pragma once

namespace game {

class IAnimationControl {
public:
    virtual ~IAnimationControl() = default;
    virtual void StartAnimation() = 0;
    virtual void StopAnimation() = 0;
};

}  // namespace game

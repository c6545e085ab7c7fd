// ISoundControl: a sound that can be started and stopped from outside, e.g. by
// ControlSoundByCollider while something stays in its trigger.
#pragma once

namespace game {

class ISoundControl {
public:
    virtual ~ISoundControl() = default;
    virtual void StartSound() = 0;
    virtual void StopSound() = 0;
};

}  // namespace game

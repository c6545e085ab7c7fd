// PlatformResize: a platform that pulses in size. `_delay` seconds of real time after it starts
// (at once when it is 0) it loops for ever: its X and Z scale shrink to half in 0.5 s, grow back
// to the scale it had at creation in 0.5 s (both InOutQuad), then it rests 1 s. The sequence runs
// in game time. When the component is destroyed its tweens and sequence are killed, so the object
// keeps its scale.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/tween/Sequence.h"
#include "game/app/Element.h"

namespace game {

class PlatformResize : public Element {
public:
    static constexpr float SHRINK_FACTOR = 0.5f;   // of the X and Z scale at the smallest
    static constexpr float RESIZE_SECONDS = 0.5f;  // each way
    static constexpr float REST_SECONDS = 1.0f;    // at full size, between pulses

    float Delay() const { return _delay; }
    void SetDelay(float realSeconds) { _delay = realSeconds; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartPulse();

    float _delay = 0;  // seconds of real time from Start to the first pulse
    engine::Vector3 _originScale{1, 1, 1};
    engine::Sequence _sequence;
};

}  // namespace game

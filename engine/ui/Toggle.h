// Toggle: an on/off switch. A click flips it while interactable; SetIsOn changes it from code.
// Each change invokes onValueChanged with the new value (unless SetIsOn is told not to); the
// checkmark graphic, when set, is active exactly while the toggle is on (its component is
// enabled while on and disabled while off; the toggle syncs it on enable, at Start and on every
// SetIsOn).
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    Graphic* checkmark = nullptr;

    bool IsOn() const { return isOn_; }
    /// Sets the value; a real change notifies listeners when `notify`.
    void SetIsOn(bool on, bool notify = true);
    void OnPointerClick(const PointerEventData& data) override;
    void OnEnable() override;
    void Start() override;

private:
    void SyncCheckmark();

    bool isOn_ = false;
};

}  // namespace engine

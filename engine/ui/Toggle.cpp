/*
 * Stores the new value, brings the checkmark in line with it and only then tells listeners, so a
 * listener that reads the toggle or its checkmark sees the new state.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on, bool notify) {
    const bool changed = on != isOn_;
    isOn_ = on;
    SyncCheckmark();
    if (changed && notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData& /*data*/) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    SyncCheckmark();
}

void Toggle::Start() {
    SyncCheckmark();
}

void Toggle::SyncCheckmark() {
    if (checkmark && checkmark->Enabled() != isOn_) checkmark->SetEnabled(isOn_);
}

}  // namespace engine

// HapticManager: the single entry for haptic feedback, and the user's haptic switch. Each pulse
// request is traced (ev "haptic" with its kind, and whether the device played it); it reaches the
// platform's haptics only when the device supports them and the user's switch is on.
#pragma once

#include <string_view>

#include "game/app/Element.h"

namespace game {

enum class ImpactFeedback { Light = 0, Midium = 1, Heavy = 2 };
enum class NotificationFeedback { Success = 0, Warning = 1, Error = 2 };

/// "Light", "Medium", "Heavy": the kind as the trace names it. Throws std::invalid_argument for a
/// value outside the enumeration.
std::string_view ImpactFeedbackName(ImpactFeedback feedback);

class HapticManager : public Element {
public:
    /// A pulse request: traced always, played as the device's impact pulse of the same strength
    /// when IsSupport() and the user's switch are both true.
    void Trigger(ImpactFeedback feedback);
    /// Sets the user's switch to `isOn` and saves the user record, only when `isSave` is true and
    /// the switch differs; otherwise nothing changes.
    void Toggle(bool isOn, bool isSave);
    /// Whether the device can play pulses (what the platform's haptics report).
    bool IsSupport() const;
    /// The user's switch.
    bool IsEnable() const;
};

}  // namespace game

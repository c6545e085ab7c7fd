/*
 * Turns a pulse request into a trace event and, when both the device and the user's switch allow
 * it, an impact on the platform's haptics. The switch lives in the user record, not here, and
 * Trigger reads it afresh for each request, so a change made through Toggle counts from the next
 * pulse on.
 */
#include "game/ui/HapticManager.h"

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/platform/Haptics.h"
#include "engine/runtime/Application.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/data/User.h"
#include "game/data/UserManager.h"

namespace game {

namespace {

// A number cast from outside the enumeration matches no case and falls through to the throw: 3
// gives "ImpactFeedback 3 is not Light, Midium or Heavy".
engine::ImpactStyle ImpactStyleOf(ImpactFeedback feedback) {
    switch (feedback) {
        case ImpactFeedback::Light:
            return engine::ImpactStyle::Light;
        case ImpactFeedback::Midium:
            return engine::ImpactStyle::Medium;
        case ImpactFeedback::Heavy:
            return engine::ImpactStyle::Heavy;
    }
    throw std::invalid_argument("ImpactFeedback " + std::to_string(static_cast<int>(feedback)) +
                                " is not Light, Midium or Heavy");
}

}  // namespace

std::string_view ImpactFeedbackName(ImpactFeedback feedback) {
    switch (ImpactStyleOf(feedback)) {
        case engine::ImpactStyle::Light:
            return "Light";
        case engine::ImpactStyle::Medium:
            return "Medium";
        case engine::ImpactStyle::Heavy:
            return "Heavy";
    }
    return {};
}

void HapticManager::Trigger(ImpactFeedback feedback) {
    // Converted first, so a value out of range throws before anything is traced or played.
    const engine::ImpactStyle style = ImpactStyleOf(feedback);
    // The request is traced even when the device stays still: a desktop run shows what a phone
    // would have felt.
    const bool played = IsSupport() && IsEnable();
    GetEngine().GetTrace().Emit("haptic",
                                {{"kind", ImpactFeedbackName(feedback)}, {"played", played}});
    if (played) App().Platform().GetHaptics().Impact(style);
}

void HapticManager::Toggle(bool isOn, bool isSave) {
    if (!isSave) return;
    User& user = App().Model().User();
    if (user.isToggleHaptic() == isOn) return;
    // Set before the save, so that the record is already up to date when it is written.
    user.SetIsToggleHaptic(isOn);
    App().Manager().User().SaveDataToLocalStorage();
}

bool HapticManager::IsSupport() const {
    return App().Platform().GetHaptics().IsSupported();
}

bool HapticManager::IsEnable() const {
    return App().Model().User().isToggleHaptic();
}

}  // namespace game

// Haptics: short vibration patterns of the phone platforms, behind one interface so the game can
// play them without knowing whether the device has a motor.
#pragma once

namespace engine {

enum class ImpactStyle { Light, Medium, Heavy };
enum class NotificationType { Success, Warning, Failure };

class Haptics {
public:
    virtual ~Haptics();

    /// False when the device cannot vibrate; the other calls then do nothing.
    virtual bool IsSupported() const = 0;
    /// A tap, as of a collision.
    virtual void Impact(ImpactStyle style) = 0;
    /// The pattern for an outcome.
    virtual void Notification(NotificationType type) = 0;
    /// A light tick, as of a changing selection.
    virtual void Selection() = 0;
};

}  // namespace engine

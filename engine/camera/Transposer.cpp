/*
 * Keeps a position between calls and moves it towards the target plus the offset, each axis
 * closing its own gap exponentially.
 */
#include "engine/camera/Transposer.h"

#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

// ln(0.01): after `damping` seconds 1% of the gap is left, whatever the frame rate.
constexpr float kLogResidual = -4.605170186f;

float DampAxis(float current, float desired, float damping, float deltaTime) {
    // Tested before the time step, so a rigid axis follows even in a frame of zero length; it also
    // keeps the division below from a zero divisor.
    if (damping <= 0) return desired;
    if (deltaTime <= 0) return current;
    // With damping 1 and a gap of 10, 0.5 s leaves 1 and another 0.5 s leaves 0.1, the same as one
    // step of 1 s.
    const float residual = std::exp(kLogResidual * deltaTime / damping);
    return desired + (current - desired) * residual;
}

}  // namespace

void Transposer::SetDamping(const Vector3& seconds) {
    if (seconds.x < 0 || seconds.y < 0 || seconds.z < 0)
        throw std::invalid_argument("Transposer::SetDamping: negative damping");
    damping_ = seconds;
}

Vector3 Transposer::Advance(const Vector3& targetPosition, float deltaTime, bool snap) {
    const Vector3 desired = targetPosition + followOffset_;
    if (snap || !hasPosition_) {
        position_ = desired;
    } else {
        position_ = {DampAxis(position_.x, desired.x, damping_.x, deltaTime),
                     DampAxis(position_.y, desired.y, damping_.y, deltaTime),
                     DampAxis(position_.z, desired.z, damping_.z, deltaTime)};
    }
    hasPosition_ = true;
    return position_;
}

}  // namespace engine

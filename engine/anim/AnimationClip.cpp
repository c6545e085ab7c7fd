/*
 * Stores a clip's keys in strictly rising time order and blends between the two around a given
 * time; AddKey enforces the order that Sample relies on.
 */
#include "engine/anim/AnimationClip.h"

#include <cmath>
#include <stdexcept>

namespace engine {

void AnimationClip::AddKey(float time, const Vector3& position, const Quaternion& rotation) {
    if (!std::isfinite(time) || time < 0)
        throw std::invalid_argument("AnimationClip::AddKey: time must be finite and >= 0");
    if (!keys_.empty() && time <= keys_.back().time)
        throw std::invalid_argument("AnimationClip::AddKey: key times must increase");
    keys_.push_back({time, position, glm::normalize(rotation)});
}

TransformPose AnimationClip::Sample(float time) const {
    if (keys_.empty()) return {};
    const float length = Length();
    if (loop_ && length > 0) {
        time = std::fmod(time, length);
        // The remainder keeps the sign of the time: with a length of 2, -0.5 stays -0.5 and
        // becomes 1.5 here.
        if (time < 0) time += length;
    }
    if (time <= keys_.front().time) return {keys_.front().position, keys_.front().rotation};
    if (time >= length) return {keys_.back().position, keys_.back().rotation};
    // Few keys per clip: a linear scan is cheaper than a search.
    std::size_t i = 1;
    // The returns above leave a finite time between the first and last keys, so the scan stops by
    // the last key.
    while (keys_[i].time < time)
        ++i;
    const TransformKey& a = keys_[i - 1];
    const TransformKey& b = keys_[i];
    const float u = (time - a.time) / (b.time - a.time);
    return {a.position + (b.position - a.position) * u, glm::slerp(a.rotation, b.rotation, u)};
}

}  // namespace engine

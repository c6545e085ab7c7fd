// AnimationClip: a keyframed transform track (local position and rotation over time), sampled
// with linear interpolation (rotation by spherical interpolation). Shared between animators
// through std::shared_ptr; immutable while it is being played.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// One key of a clip: the pose at `time` seconds from the clip's start.
struct TransformKey {
    float time = 0;  // seconds
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
};

/// A sampled pose of a clip.
struct TransformPose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name = {}, bool loop = false)
        : name_(std::move(name)), loop_(loop) {}

    const std::string& Name() const { return name_; }
    /// A looping clip wraps around its length; a one-shot clip holds its last key.
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    /// Appends a key. Throws std::invalid_argument when `time` is negative, not finite or not
    /// later than the previous key's.
    void AddKey(float time, const Vector3& position, const Quaternion& rotation = {1, 0, 0, 0});
    const std::vector<TransformKey>& Keys() const { return keys_; }
    /// Time of the last key in seconds (0 for an empty clip).
    float Length() const { return keys_.empty() ? 0 : keys_.back().time; }

    /// The pose at `time` seconds: wrapped for looping clips, clamped to the ends otherwise.
    /// An empty clip gives the identity pose.
    TransformPose Sample(float time) const;

private:
    std::string name_;
    bool loop_ = false;
    std::vector<TransformKey> keys_;  // ascending times
};

}  // namespace engine

// TrailRenderer: a ribbon behind its moving object. Each LateUpdate it drops a point when the
// object moved more than minVertexDistance; points older than `time` (game seconds) are removed.
// While emitting, the newest point is the head and sits on the object (right after a point is
// dropped the head shares its position). Points live in a ring of maxPoints (read at Awake); a full
// ring drops the oldest. Drawn facing the camera with width and colour interpolated head to tail.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class TrailRenderer : public Component {
public:
    float time = 1;  // seconds a point lives
    float startWidth = 0.5f, endWidth = 0;
    Color startColor = Color::White(), endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    int maxPoints = 256;

    struct Point {
        Vector3 position;
        float birth;  // game time it was dropped
    };
    /// Removes every point.
    void Clear() { count_ = 0; }
    int PointCount() const { return count_; }
    const Point& PointAt(int i) const { return points_[(head_ + i) % points_.size()]; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    std::vector<Point> points_;  // ring buffer, oldest at head_
    int head_ = 0, count_ = 0;
};

}  // namespace engine

#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void TrailRenderer::Awake() {
    // At least the fixed start and the head.
    points_.resize(static_cast<size_t>(std::max(2, maxPoints)));
    head_ = 0;
    count_ = 0;
}

void TrailRenderer::OnEnable() {
    GetEngine().Module<RenderWorld>().Add(this);
}

void TrailRenderer::OnDisable() {
    GetEngine().Module<RenderWorld>().Remove(this);
}

void TrailRenderer::LateUpdate() {
    const auto size = static_cast<int>(points_.size());
    if (size == 0) return;
    const auto now = static_cast<float>(GetTime().GameTime());

    // Points older than `time` leave from the tail; while emitting the head stays.
    const int keep = emitting ? 1 : 0;
    while (count_ > keep && now - points_[head_].birth > time) {
        head_ = (head_ + 1) % size;
        --count_;
    }
    if (!emitting) return;

    // The newest point is the head and follows the object. Once it is more than
    // minVertexDistance from the point before it, it stays there and a new head starts.
    const Point here{Owner().Position(), now};
    auto push = [&] {
        if (count_ == size) {
            head_ = (head_ + 1) % size;  // full: the oldest point makes room
            --count_;
        }
        points_[(head_ + count_) % size] = here;
        ++count_;
    };
    while (count_ < 2)
        push();
    Point& newest = points_[(head_ + count_ - 1) % size];
    const Point& before = points_[(head_ + count_ - 2) % size];
    newest = here;
    if (glm::distance(here.position, before.position) > minVertexDistance) push();
}

}  // namespace engine

/*
 * Registers the component with SoftBodyWorld from enable to disable, and looks up its Collider on
 * demand.
 */
#include "engine/physics/softbody/SoftBodyCollider.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/softbody/SoftBodyWorld.h"

namespace engine {

Collider* SoftBodyCollider::GetCollider() const {
    if (Collider* kept = collider_.Get()) return kept;
    // Finding none leaves the reference empty, so the next call searches again.
    collider_ = GetComponent<Collider>();
    return collider_.Get();
}

void SoftBodyCollider::OnEnable() {
    GetEngine().Module<SoftBodyWorld>().Add(this);
}

void SoftBodyCollider::OnDisable() {
    GetEngine().Module<SoftBodyWorld>().Remove(this);
}

}  // namespace engine

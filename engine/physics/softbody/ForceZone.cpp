/*
 * Keeps the world's zone list equal to the enabled zones: enabling adds a pointer unless it is
 * already there, disabling removes it and keeps the others in order.
 */
#include "engine/physics/softbody/ForceZone.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/softbody/SoftBodyWorld.h"
#include "engine/physics/softbody/SoftBodyWorldImpl.h"

namespace engine {

void ForceZone::OnEnable() {
    auto& zones = GetEngine().Module<SoftBodyWorld>().Internals().zones;
    if (std::find(zones.begin(), zones.end(), this) == zones.end()) zones.push_back(this);
}

void ForceZone::OnDisable() {
    auto& zones = GetEngine().Module<SoftBodyWorld>().Internals().zones;
    zones.erase(std::remove(zones.begin(), zones.end(), this), zones.end());
}

}  // namespace engine

// ForceZone: a spherical area that pushes cloth particles inside it, acting only on the solvers
// in its affected list: Directional (along the object's forward), Radial (away from the centre;
// negative intensity pulls) or Vortex (around the object's up axis). The strength falls off
// from the centre to the radius as (1 - d/r)^falloff.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class SoftBodySolver;

enum class ForceZoneMode { Directional, Radial, Vortex };

class ForceZone : public Component {
public:
    float radius = 2;
    float intensity = 10;  // acceleration at the centre, units/s²
    float falloff = 1;
    ForceZoneMode mode = ForceZoneMode::Directional;
    std::vector<Ref<SoftBodySolver>> affectedSolvers;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

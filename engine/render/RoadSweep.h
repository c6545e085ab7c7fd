// RoadSweep: a whole road, its pieces laid end to end from the origin heading +Z, as one mesh.
// Consecutive pieces are swept as one run: the cross-section follows the centreline through every
// joint on shared vertices, so the surface and the rails have no cracks, no steps and no end caps
// inside a run (caps close a run only at the road's ends, at gaps and where rails start or stop).
// Where two touching pieces differ in width, the wider one narrows to the other's width over a
// short taper (smoothstep, level at both ends) instead of a step.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/MeshFactory.h"

namespace engine {

struct RoadStretch {
    RoadPiece piece;
    bool gap = false;  // a missing stretch of piece.length: no mesh, the next piece starts after it
};

class RoadSweep {
public:
    /// Metres over which a width change is spread at least; a larger change takes a metre per
    /// metre of change, at most 40 % of the wider piece.
    static constexpr float kTaperLength = 1.5f;

    /// The road's mesh (vertex colours when the pieces ask for them). Throws
    /// std::invalid_argument for a piece MeshFactory::Road would reject.
    static std::shared_ptr<Mesh> Build(const std::vector<RoadStretch>& stretches);
};

}  // namespace engine

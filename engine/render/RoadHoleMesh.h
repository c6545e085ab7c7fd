// RoadHoleMesh: the road's end piece with a hole in it: a straight slab whose surface has a round
// opening in its middle (a coloured rim around it), a low barrier across its far end, and the pit
// beneath the opening: walls going down that darken with depth to a dark floor, closed outside
// (a well hanging under the slab). One mesh, wound like MeshFactory's, so a MeshCollider sharing
// it lets a body fall through the opening and land on the pit's floor.
#pragma once

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"

namespace engine {

struct RoadHole {
    float radius = 1.2f;     // the opening, m; below half the width and half the length
    float depth = 1.6f;      // the pit's floor below the surface, m
    float wall = 0.12f;      // the pit wall's thickness, m
    float rimWidth = 0.14f;  // the coloured band around the opening, m
    int segments = 48;       // around the opening
    Color rimColor = Color::White();
    Color floorColor{0.1f, 0.08f, 0.16f, 1};  // the pit walls darken towards it
};

class RoadHoleMesh {
public:
    /// A piece of `piece.length` along +Z from the origin, surface at y = 0, the profile of
    /// `piece` (width, rails, thickness, colours), the opening centred at (0, 0, length / 2).
    /// Throws std::invalid_argument when the opening (with its wall) does not fit in the piece.
    static std::shared_ptr<Mesh> Build(const RoadPiece& piece, const RoadHole& hole);
    /// Where the pit's floor centre lies relative to the piece's start.
    static Vector3 FloorCentre(const RoadPiece& piece, const RoadHole& hole);
};

}  // namespace engine

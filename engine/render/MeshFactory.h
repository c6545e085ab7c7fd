// MeshFactory: primitive and procedural meshes, built from parameters, with normals and uvs.
// Sizes are in world units; each mesh is centred on its origin unless said otherwise.
#pragma once

#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

struct RoadPiece {
    enum class Kind { Straight, Ramp, Curve };
    Kind kind = Kind::Straight;
    float length = 4;       // along +Z (straight, ramp); arc length for curves
    float width = 3;        // road surface width
    float rise = 0;         // ramp: height gained over the length
    float turnDegrees = 0;  // curve: signed turn, positive to the left (towards -X)
    float railHeight = 0.4f, railWidth = 0.15f;  // side rails; height 0: none
    float thickness = 0.3f;                      // slab under the surface
    int segments = 8;                            // curve / ramp subdivisions
    /// Fill Mesh::colors: the surface, the rails (inner faces and tops) and the rest.
    bool vertexColors = false;
    Color surfaceColor{0.42f, 0.45f, 0.55f, 1};
    Color railColor = Color::White();
    Color sideColor{0.3f, 0.32f, 0.4f, 1};
};

class MeshFactory {
public:
    static std::shared_ptr<Mesh> Box(const Vector3& size);
    /// Subdivided icosahedron of `radius`: closed, shared vertices (10 * 4^n + 2 of them; n = 3
    /// gives 642), suited to become a soft body.
    static std::shared_ptr<Mesh> Icosphere(float radius, int subdivisions);
    static std::shared_ptr<Mesh> Sphere(float radius, int longitude = 24, int latitude = 16);
    static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 16);
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);
    /// A plane in XZ facing +Y.
    static std::shared_ptr<Mesh> Plane(float width, float depth, int subdivisions = 1);
    /// A quad in XY facing -Z (towards a default camera).
    static std::shared_ptr<Mesh> Quad(float width, float height);
    /// A road piece starting at the origin, heading +Z, surface at y = 0 (plus the ramp's rise).
    static std::shared_ptr<Mesh> Road(const RoadPiece& piece);
    /// Where a road piece ends relative to its start: the position, and the heading as an engine
    /// yaw (SceneObject Euler y; +Z turning towards +X is positive), so a left curve of
    /// turnDegrees 90 ends at yaw -90. The next piece goes at start * (endPosition, endYaw).
    static void RoadEnd(const RoadPiece& piece, Vector3& endPosition, float& endYawDegrees);
    /// The centreline at fraction t (0..1) of a piece, in the piece's space: the centre of the
    /// surface and the horizontal direction to its right.
    static void RoadPoint(const RoadPiece& piece, float t, Vector3& centre, Vector3& right);
};

}  // namespace engine

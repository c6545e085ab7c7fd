// The road's hole piece: open over the pit, the pit's floor at the depth asked for, the road's
// surface everywhere else, and an opening that does not fit refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

#include "engine/render/MeshFactory.h"
#include "engine/render/RoadHoleMesh.h"

namespace {

using engine::Vector3;

// The highest point where a vertical line through (x, z) meets the mesh, if it does.
std::optional<float> HighestHit(const engine::Mesh& mesh, float x, float z) {
    std::optional<float> best;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vector3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                      c = mesh.positions[mesh.indices[t + 2]];
        // Barycentric coordinates in the XZ plane.
        const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        if (std::abs(d) < 1e-9f) continue;  // a vertical face
        const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
        const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
        if (u < 0 || v < 0 || u + v > 1) continue;
        const float y = u * a.y + v * b.y + (1 - u - v) * c.y;
        if (!best || y > *best) best = y;
    }
    return best;
}

engine::RoadPiece Piece() {
    engine::RoadPiece piece;
    piece.length = 4;
    piece.width = 3;
    return piece;
}

TEST(RoadHoleMeshTest, TheSurfaceIsOpenOverThePitWhoseFloorLiesAtTheDepth) {
    engine::RoadHole hole;
    hole.radius = 1.2f;
    hole.depth = 1.6f;
    const auto mesh = engine::RoadHoleMesh::Build(Piece(), hole);
    const struct {
        float x, z, y;
    } cases[] = {
        {0, 2, -1.6f},     // the opening's centre: the floor
        {1.1f, 2, -1.6f},  // just inside the rim
        {0, 0.5f, 0},      // the road before the opening
        {-1.35f, 2, 0},    // beside the opening
        {0, 3.95f, 0.4f},  // the barrier across the far end
        {1.6f, 1, 0.4f},   // the right rail
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        const auto y = HighestHit(*mesh, c.x, c.z);
        ASSERT_TRUE(y);
        EXPECT_NEAR(*y, c.y, 1e-4f);
    }
    EXPECT_EQ(engine::RoadHoleMesh::FloorCentre(Piece(), hole), Vector3(0, -1.6f, 2));
    EXPECT_NEAR(mesh->GetBounds().min.y, -1.6f - hole.wall, 1e-4f);
}

TEST(RoadHoleMeshTest, AnOpeningThatDoesNotFitThePieceIsRefused) {
    engine::RoadHole hole;
    hole.radius = 1.45f;
    EXPECT_THROW(engine::RoadHoleMesh::Build(Piece(), hole), std::invalid_argument);
    hole.radius = 1.0f;
    hole.depth = 0.1f;  // not below the slab
    EXPECT_THROW(engine::RoadHoleMesh::Build(Piece(), hole), std::invalid_argument);
}

}  // namespace

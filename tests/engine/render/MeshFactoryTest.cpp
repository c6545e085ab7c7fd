/*
 * Tests generated meshes by their geometry, not by comparing vertex lists, so the generators may
 * order their vertices and triangles freely. The helpers check that a surface is closed, that its
 * faces point outwards and how much volume it encloses; the tests combine these with bounds and
 * areas worked out by hand. Road tests also compare the mesh with RoadEnd, which reports where a
 * piece ends and which way it heads, because chained pieces are placed from that result.
 */
#include "engine/render/MeshFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>

namespace {

using engine::Mesh;
using engine::MeshFactory;
using engine::RoadPiece;
using engine::Vector3;

constexpr float kPi = 3.14159265358979f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Every directed edge a->b is used once and its reverse b->a once: the surface is closed and
// consistently wound. With `weld`, vertices at the same position count as one (meshes with hard
// edges duplicate vertices).
::testing::AssertionResult IsClosed(const Mesh& m, bool weld) {
    std::map<std::tuple<float, float, float>, uint32_t> ids;
    auto id = [&](uint32_t i) {
        if (!weld) return i;
        const Vector3& p = m.positions[i];
        // Rounding to a grid of 0.0001 units lets corners that differ only by float error share a
        // key. Details smaller than that would be merged too.
        auto key =
            std::make_tuple(std::round(p.x * 1e4f), std::round(p.y * 1e4f), std::round(p.z * 1e4f));
        // The map's size is read before the insertion, so new positions are numbered 0, 1, 2 and
        // so on, while a known position returns the number it already has.
        return ids.try_emplace(key, static_cast<uint32_t>(ids.size())).first->second;
    };
    // Neighbouring triangles with the same winding cross their common edge in opposite directions.
    // Triangles 0-1-2 and 2-1-3 use 1->2 and 2->1, one time each.
    std::map<std::pair<uint32_t, uint32_t>, int> directed;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
        for (int k = 0; k < 3; ++k)
            ++directed[{id(m.indices[t + k]), id(m.indices[t + (k + 1) % 3])}];
    for (const auto& [edge, count] : directed) {
        auto reverse = directed.find({edge.second, edge.first});
        // A missing reverse means a hole, and a count above 1 means a flipped neighbour or more
        // than two faces on one edge.
        if (count != 1 || reverse == directed.end() || reverse->second != 1)
            return ::testing::AssertionFailure()
                   << "edge " << edge.first << "-" << edge.second << " used " << count << " times";
    }
    return ::testing::AssertionSuccess();
}

// Signed volume of a closed mesh: positive when its triangles face outwards.
float Volume(const Mesh& m) {
    // Sums the signed volumes of the tetrahedra between the origin and each triangle. Parts
    // outside the mesh are counted with both signs and cancel, so the origin need not lie inside,
    // but the mesh must be closed.
    float v = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
        v += glm::dot(m.positions[m.indices[t]],
                      glm::cross(m.positions[m.indices[t + 1]], m.positions[m.indices[t + 2]]));
    // The triple product is six times a tetrahedron's volume.
    return v / 6;
}

// For a convex mesh around the origin: every face points away from the origin, and every vertex
// has a unit normal and a uv.
void ExpectConvexAndOutward(const Mesh& m) {
    // A failed ASSERT leaves only this helper, and the calling test carries on. The size checks
    // come first because the loops below index normals by vertex.
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vector3 &a = m.positions[m.indices[t]], &b = m.positions[m.indices[t + 1]],
                      &c = m.positions[m.indices[t + 2]];
        const Vector3 face = glm::cross(b - a, c - a);
        // The cross product's length is twice the triangle's area, so a value near zero means that
        // corners coincide or lie on one line. Such a face has no usable direction for the next
        // check.
        ASSERT_GT(glm::length(face), 1e-8f) << m.Name() << ": degenerate triangle " << t / 3;
        // The sum a + b + c is three times the triangle's centre, and only its direction matters
        // here.
        ASSERT_GT(glm::dot(face, a + b + c), 0) << m.Name() << ": triangle " << t / 3;
    }
    for (size_t i = 0; i < m.normals.size(); ++i) {
        ASSERT_NEAR(glm::length(m.normals[i]), 1, 1e-4f) << m.Name() << " vertex " << i;
        ASSERT_GT(glm::dot(m.normals[i], m.positions[i]), 0) << m.Name() << " vertex " << i;
    }
}

// --- icosphere ---------------------------------------------------------------------------------

TEST(MeshFactoryTest, IcosphereSharesVerticesAndIsClosedAtEverySubdivision) {
    // Each subdivision adds one vertex per edge, which gives 10 * 4^n + 2 vertices: 12 for n = 0
    // and 642 for n = 3. Vertices duplicated along the edges would push the counts higher.
    const int expectedVertices[] = {12, 42, 162, 642};
    for (int n = 0; n <= 3; ++n) {
        SCOPED_TRACE(n);
        auto m = MeshFactory::Icosphere(0.75f, n);
        EXPECT_EQ(static_cast<int>(m->positions.size()), expectedVertices[n]);
        // Every triangle splits into four, so n = 2 gives 20 << 4 = 320.
        EXPECT_EQ(m->TriangleCount(), 20 << (2 * n));
        // No welding here: the index buffer itself must share vertices between neighbouring
        // triangles.
        EXPECT_TRUE(IsClosed(*m, false));
        ExpectConvexAndOutward(*m);
        for (size_t i = 0; i < m->positions.size(); ++i) {
            ASSERT_NEAR(glm::length(m->positions[i]), 0.75f, 1e-5f);
            // On a sphere the smooth normal is the position divided by the radius, so the dot
            // product of the two unit vectors must be 1.
            ASSERT_NEAR(glm::dot(m->normals[i], m->positions[i] / 0.75f), 1, 1e-5f);
        }
    }
}

TEST(MeshFactoryTest, BadArgumentsThrow) {
    // Subdivision is bounded on both sides, since the triangle count grows fourfold with each
    // step.
    EXPECT_THROW(MeshFactory::Icosphere(1, -1), std::invalid_argument);
    EXPECT_THROW(MeshFactory::Icosphere(1, 8), std::invalid_argument);
    EXPECT_THROW(MeshFactory::Icosphere(0, 2), std::invalid_argument);
    EXPECT_THROW(MeshFactory::Box({1, 0, 1}), std::invalid_argument);
    EXPECT_THROW(MeshFactory::Sphere(1, 2, 8), std::invalid_argument);
    EXPECT_THROW(MeshFactory::Plane(1, 1, 0), std::invalid_argument);
    EXPECT_THROW(MeshFactory::Quad(-1, 1), std::invalid_argument);
    RoadPiece flat;
    // Only the length is spoiled; the other fields keep their defaults, so the length must be what
    // is rejected.
    flat.length = 0;
    EXPECT_THROW(MeshFactory::Road(flat), std::invalid_argument);
    RoadPiece spiral;
    spiral.kind = RoadPiece::Kind::Curve;
    spiral.turnDegrees = 400;
    Vector3 end;
    float yaw;
    EXPECT_THROW(MeshFactory::RoadEnd(spiral, end, yaw), std::invalid_argument);
}

// --- primitives ----------------------------------------------------------------------------------

TEST(MeshFactoryTest, PrimitivesFaceOutwardsWithinTheirBounds) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Mesh>()> make;
        Vector3 max;  // bounds are symmetric about the origin
    };
    // A capsule's height includes its caps: height 3 reaches 1.5 up and down. The short one asks
    // for 0.2, less than its diameter of 1, and still reaches 0.5, because the two caps alone set
    // a minimum height.
    const Case cases[] = {
        {"box",
         [] {
             return MeshFactory::Box({2, 3, 4});
         },
         {1, 1.5f, 2}},
        {"sphere", [] { return MeshFactory::Sphere(1.5f, 24, 16); }, {1.5f, 1.5f, 1.5f}},
        {"capsule", [] { return MeshFactory::Capsule(0.5f, 3, 16); }, {0.5f, 1.5f, 0.5f}},
        {"short capsule", [] { return MeshFactory::Capsule(0.5f, 0.2f, 16); }, {.5f, .5f, .5f}},
        {"cylinder", [] { return MeshFactory::Cylinder(0.5f, 2, 24); }, {0.5f, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = c.make();
        ExpectConvexAndOutward(*m);
        ExpectNear(m->GetBounds().max, c.max);
        ExpectNear(m->GetBounds().min, -c.max);
        EXPECT_TRUE(IsClosed(*m, true)) << "welded by position";
    }
}

TEST(MeshFactoryTest, BoxEnclosesItsVolume) {
    auto box = MeshFactory::Box({2, 3, 4});
    // Six faces with four corners of their own, since a corner shared by three faces could not
    // hold three flat normals.
    EXPECT_EQ(box->positions.size(), 24u);
    EXPECT_NEAR(Volume(*box), 24, 1e-4f);
}

// Flat meshes: the face normal of every triangle agrees with the vertex normals.
TEST(MeshFactoryTest, PlaneAndQuadFaceTheirDocumentedDirections) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vector3 normal, min, max;
        size_t vertices;
        float area;
    };
    // Three divisions per side give the plane 4 * 4 = 16 vertices, and its area is 4 * 6 = 24.
    const Case cases[] = {
        {"plane", MeshFactory::Plane(4, 6, 3), {0, 1, 0}, {-2, 0, -3}, {2, 0, 3}, 16, 24},
        {"quad", MeshFactory::Quad(2, 1), {0, 0, -1}, {-1, -0.5f, 0}, {1, 0.5f, 0}, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = *c.mesh;
        EXPECT_EQ(m.positions.size(), c.vertices);
        ASSERT_EQ(m.uvs.size(), c.vertices);
        ExpectNear(m.GetBounds().min, c.min);
        ExpectNear(m.GetBounds().max, c.max);
        float area = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const Vector3 face =
                glm::cross(m.positions[m.indices[t + 1]] - m.positions[m.indices[t]],
                           m.positions[m.indices[t + 2]] - m.positions[m.indices[t]]);
            ExpectNear(glm::normalize(face), c.normal);
            // Summing the areas catches missing or overlapping triangles, which neither the bounds
            // nor the normals would show.
            area += glm::length(face) / 2;
        }
        EXPECT_NEAR(area, c.area, 1e-4f);
        for (const Vector3& n : m.normals)
            ExpectNear(n, c.normal);
    }
}

// --- roads ---------------------------------------------------------------------------------------

// The default piece: width 3, rails 0.4 high and 0.15 wide, a slab 0.3 thick.
RoadPiece Piece(RoadPiece::Kind kind, float length) {
    RoadPiece p;
    p.kind = kind;
    p.length = length;
    return p;
}

// The rails are as tall as the slab's thickness plus their own height, because they start at its
// underside: 0.9 + 2 * 0.15 * 0.7 = 1.11. Volumes below are this area times the piece's length.
constexpr float kSection = 3 * 0.3f + 2 * 0.15f * (0.3f + 0.4f);  // cross-section area

TEST(MeshFactoryTest, StraightRoadRunsAlongZWithRailsBesideTheSurface) {
    RoadPiece p = Piece(RoadPiece::Kind::Straight, 6);
    auto road = MeshFactory::Road(p);
    // Half the width plus one rail: 1.5 + 0.15 = 1.65. The rails stand outside the drivable width
    // and do not narrow it.
    ExpectNear(road->GetBounds().min, {-1.65f, -0.3f, 0});
    ExpectNear(road->GetBounds().max, {1.65f, 0.4f, 6});
    EXPECT_TRUE(IsClosed(*road, true));
    EXPECT_NEAR(Volume(*road), kSection * 6, 1e-3f);
    EXPECT_TRUE(road->colors.empty());
    ASSERT_EQ(road->normals.size(), road->positions.size());
    ASSERT_EQ(road->uvs.size(), road->positions.size());

    // The drivable surface: upward faces at y = 0 span the full width between the rails.
    float surfaceArea = 0;
    for (size_t t = 0; t < road->indices.size(); t += 3) {
        const Vector3& a = road->positions[road->indices[t]];
        const Vector3 face = glm::cross(road->positions[road->indices[t + 1]] - a,
                                        road->positions[road->indices[t + 2]] - a);
        // The height test leaves out the rail tops at 0.4, and the direction test leaves out
        // downward and upright faces. One corner's height is enough because the upward faces of a
        // straight piece are level.
        if (std::abs(a.y) < 1e-5f && face.y > 0) surfaceArea += glm::length(face) / 2;
    }
    EXPECT_NEAR(surfaceArea, 3 * 6, 1e-3f);

    Vector3 end;
    // Starts at a wrong value, so the check below fails if RoadEnd leaves yaw unwritten.
    float yaw = 1;
    MeshFactory::RoadEnd(p, end, yaw);
    ExpectNear(end, {0, 0, 6});
    EXPECT_EQ(yaw, 0);
}

TEST(MeshFactoryTest, RoadWithoutRailsIsASlab) {
    RoadPiece p = Piece(RoadPiece::Kind::Straight, 4);
    // Zero height removes the rails altogether: the bounds shrink to the bare 3-wide slab and do
    // not keep the 0.15 on each side.
    p.railHeight = 0;
    p.vertexColors = true;
    auto road = MeshFactory::Road(p);
    ExpectNear(road->GetBounds().min, {-1.5f, -0.3f, 0});
    ExpectNear(road->GetBounds().max, {1.5f, 0, 4});
    EXPECT_NEAR(Volume(*road), 3 * 0.3f * 4, 1e-3f);
    EXPECT_EQ(road->colors.size(), road->positions.size());
}

TEST(MeshFactoryTest, RampRisesSmoothlyOverItsLength) {
    RoadPiece p = Piece(RoadPiece::Kind::Ramp, 8);
    p.rise = 2;
    auto road = MeshFactory::Road(p);
    ExpectNear(road->GetBounds().min, {-1.65f, -0.3f, 0});
    // The top is the rail at the far end: rise 2 plus rail height 0.4.
    ExpectNear(road->GetBounds().max, {1.65f, 2.4f, 8});
    EXPECT_TRUE(IsClosed(*road, true));
    EXPECT_NEAR(Volume(*road), kSection * 8, 1e-3f);  // sheared upwards, same cross-sections
    // The inner top edges of the rails have the same x as the surface's edges but lie 0.4 higher,
    // so the minimum picks the surface. Halfway along, a smooth symmetric rise has covered half of
    // 2, which is 1.
    float surfaceAtMiddle = 1e9f;  // the lowest vertex on the surface's edges halfway along
    for (const Vector3& q : road->positions)
        if (std::abs(q.z - 4) < 1e-4f && std::abs(std::abs(q.x) - 1.5f) < 1e-4f)
            surfaceAtMiddle = std::min(surfaceAtMiddle, q.y);
    EXPECT_NEAR(surfaceAtMiddle, 1, 1e-4f);

    Vector3 end;
    float yaw = 1;
    MeshFactory::RoadEnd(p, end, yaw);
    ExpectNear(end, {0, 2, 8});
    EXPECT_EQ(yaw, 0);
}

// A quarter circle of radius 10: positive turns go left (towards -X, a negative engine yaw).
TEST(MeshFactoryTest, CurveEndsAQuarterTurnAway) {
    struct Case {
        float turn;
        Vector3 end;
        float yaw;
        Vector3 heading;
        Vector3 min, max;
    };
    // The left turn circles around (-10, 0, 0). The road's outer side is at radius 11.65, which
    // gives the largest z, while the last cross-section lies in the plane x = -10 and so sets the
    // smallest x.
    const Case cases[] = {
        {90, {-10, 0, 10}, -90, {-1, 0, 0}, {-10, -0.3f, 0}, {1.65f, 0.4f, 11.65f}},
        {-90, {10, 0, 10}, 90, {1, 0, 0}, {-1.65f, -0.3f, 0}, {10, 0.4f, 11.65f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        // The length is measured along the centre line: radius = length / angle = 5 pi / (pi / 2)
        // = 10.
        RoadPiece p = Piece(RoadPiece::Kind::Curve, kPi * 5);
        p.turnDegrees = c.turn;
        p.segments = 16;
        Vector3 end;
        float yaw = 0;
        MeshFactory::RoadEnd(p, end, yaw);
        ExpectNear(end, c.end);
        EXPECT_NEAR(yaw, c.yaw, 1e-4f);
        // The heading at the end agrees with the engine's rotation for that yaw.
        ExpectNear(engine::QuaternionFromEuler({0, yaw, 0}) * Vector3(0, 0, 1), c.heading);

        auto road = MeshFactory::Road(p);
        ExpectNear(road->GetBounds().min, c.min);
        ExpectNear(road->GetBounds().max, c.max);
        EXPECT_TRUE(IsClosed(*road, true));
        // The outer half of a bend is longer and the inner half shorter by the same amount, so
        // section times length still holds. The 1% margin is for the 16 straight segments, which
        // only approximate the arc.
        EXPECT_NEAR(Volume(*road), kSection * p.length, 0.01f * kSection * p.length);
    }
}

// Chaining: piece i + 1 goes at the end of piece i; their touching cross-sections coincide.
TEST(MeshFactoryTest, ChainedPiecesMeetWithoutAGap) {
    RoadPiece curve = Piece(RoadPiece::Kind::Curve, 6);
    curve.turnDegrees = 60;
    RoadPiece ramp = Piece(RoadPiece::Kind::Ramp, 5);
    ramp.rise = -1.5f;

    Vector3 end1, end2;
    float yaw1, yaw2;
    MeshFactory::RoadEnd(curve, end1, yaw1);
    MeshFactory::RoadEnd(ramp, end2, yaw2);
    const engine::Quaternion turn1 = engine::QuaternionFromEuler({0, yaw1, 0});
    // Places a point of the second piece in the first one's space: turn by the curve's final yaw,
    // then move to its end. Moving first would swing the end point around the origin.
    auto place2 = [&](const Vector3& local) { return end1 + turn1 * local; };

    // Vertices of the first piece's last cross-section and of the second's first one.
    auto a = MeshFactory::Road(curve), b = MeshFactory::Road(ramp);
    const Vector3 heading1 = turn1 * Vector3(0, 0, 1);
    std::vector<Vector3> joint1, joint2;
    // The last cross-section lies in the plane through end1 at right angles to the heading, where
    // the dot product is 0.
    for (const Vector3& q : a->positions)
        if (std::abs(glm::dot(q - end1, heading1)) < 1e-4f) joint1.push_back(q);
    for (const Vector3& q : b->positions)
        if (std::abs(q.z) < 1e-5f) joint2.push_back(place2(q));
    ASSERT_FALSE(joint1.empty());
    ASSERT_EQ(joint1.size(), joint2.size());
    // The two meshes may list the joint's vertices in different orders, so each one is matched
    // with its nearest partner.
    for (const Vector3& q : joint2) {
        float nearest = 1e9f;
        for (const Vector3& r : joint1)
            nearest = std::min(nearest, glm::length(q - r));
        EXPECT_LT(nearest, 1e-4f);
    }

    // The chain's end: the ramp's end placed after the curve, heading as the curve left it.
    ExpectNear(place2(end2), end1 + heading1 * 5.0f + Vector3(0, -1.5f, 0));
    // Yaws add up along a chain: the left turn of 60 gives -60 and the ramp adds 0.
    EXPECT_NEAR(yaw1 + yaw2, -60, 1e-4f);
}

}  // namespace

// The road mesh a level file builds: width changes taper without a step, and the surface and
// the rails run through the joints as connected strips (no cracks, no gaps).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelLoader.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::Vector3;

// Builds roads from JSON pieces through the real level parser and loader, then checks the geometry
// of the resulting mesh. FlatTriangles picks the level faces at one height and returns their
// offsets into the index list; SurfaceAt and Components take those offsets and must be given the
// same mesh. One test slices the surface along the road to follow its edges, and the others count
// connected groups of surface and rail triangles.
class RoadMeshTest : public testsupport::GameFixture {
protected:
    // The road mesh of a level with these pieces (a JSON array).
    std::shared_ptr<engine::Mesh> Road(const std::string& pieces) {
        // The hole and the empty zone list are the same for every road, so the tests differ only
        // in their pieces.
        const std::string text = R"({"road": )" + pieces + R"(,
            "hole": {"position": [0, -3, 40], "size": [3, 1, 3]}, "forceZones": []})";
        std::vector<std::string> errors;
        const auto file = game::LevelFile::Parse(text, "road.json", &errors);
        EXPECT_TRUE(file) << (errors.empty() ? "" : errors[0]);
        // ASSERT cannot be used in a function that returns a value, so a parse failure is recorded
        // above and null returned; callers assert on the result before reading the mesh.
        if (!file) return nullptr;
        engine::SceneObject* bg = Scene().Instantiate(game::LevelLoader::BuildTemplate(*file));
        return bg->Find("ContainerRoad/Road Mesh Holder")
            ->GetComponent<engine::MeshRenderer>()
            ->GetMesh();
    }
};

// Upward faces at height y: the surface (y 0) or the rail tops (y 0.4).
std::vector<size_t> FlatTriangles(const engine::Mesh& m, float y) {
    // Holds the offset of each triangle's first index (0, 3, 6 and so on), not the triangle's
    // number.
    std::vector<size_t> out;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vector3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                      c = m.positions[m.indices[t + 2]];
        const Vector3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // The length check comes first so a degenerate triangle never divides by zero. A value
        // above 0.95 allows about 18 degrees of tilt and rejects downward faces. All three corners
        // must lie within 1 mm of the height, so a ramp triangle that leaves it is not counted.
        if (len > 1e-9f && n.y / len > 0.95f && std::abs(a.y - y) < 1e-3f &&
            std::abs(b.y - y) < 1e-3f && std::abs(c.y - y) < 1e-3f)
            out.push_back(t);
    }
    return out;
}

// The surface's x extent across the line z (flat road along +Z): {left, right}.
std::pair<float, float> SurfaceAt(const engine::Mesh& m, const std::vector<size_t>& tris, float z) {
    // Inverted start values let the first crossing replace both; a line that meets no surface
    // returns {1e9, -1e9}.
    float lo = 1e9f, hi = -1e9f;
    for (size_t t : tris)
        for (int e = 0; e < 3; ++e) {
            const Vector3 p = m.positions[m.indices[t + e]];
            const Vector3 q = m.positions[m.indices[t + (e + 1) % 3]];
            // Skips edges wholly on one side of the line, and edges with equal z at both ends,
            // which would divide by zero below. An edge that only touches the line with one end is
            // kept.
            if ((p.z - z) * (q.z - z) > 0 || p.z == q.z) continue;
            // Linear interpolation along the edge: from x 2 at z 6 to x 2.5 at z 8, the line z 7
            // crosses at x 2.25.
            const float x = p.x + (q.x - p.x) * (z - p.z) / (q.z - p.z);
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    return {lo, hi};
}

// Groups of triangles that share vertices.
int Components(const engine::Mesh& m, const std::vector<size_t>& tris) {
    // Union-find over vertex indices, not positions: two triangles that meet at the same place but
    // use separate vertices stay in separate groups, which is how a crack shows up.
    std::vector<uint32_t> parent(m.positions.size());
    std::iota(parent.begin(), parent.end(), 0u);
    auto find = [&](uint32_t v) {
        // Each step also points the vertex at its grandparent, which keeps later lookups short.
        while (parent[v] != v)
            v = parent[v] = parent[parent[v]];
        return v;
    };
    for (size_t t : tris) {
        parent[find(m.indices[t + 1])] = find(m.indices[t]);
        parent[find(m.indices[t + 2])] = find(m.indices[t]);
    }
    // Roots are collected from the listed triangles only; the mesh's other vertices are still
    // their own parents and would each count as a group.
    std::vector<uint32_t> roots;
    for (size_t t : tris)
        roots.push_back(find(m.indices[t]));
    // unique only drops adjacent duplicates, so the roots must be sorted first. An empty list
    // gives 0.
    std::sort(roots.begin(), roots.end());
    return int(std::unique(roots.begin(), roots.end()) - roots.begin());
}

TEST_F(RoadMeshTest, AWidthChangeTapersWithoutAStepInTheEdge) {
    const struct {
        const char* what;
        const char* pieces;
        float length;
    } cases[] = {
        {"wider", R"([{"type":"straight","length":6},{"type":"straight","length":8,"width":5}])",
         14},
        {"narrower", R"([{"type":"straight","length":8,"width":7},{"type":"straight","length":6}])",
         14},
        {"wide middle", R"([{"type":"straight","length":4},{"type":"straight","length":10,
                            "width":4},{"type":"straight","length":8}])",
         22},
    };
    // Neighbouring samples may differ by at most 1.0 * 0.01 + 0.0001 = 0.0101 m, so a sudden jump
    // in width at a joint fails while a gradual taper passes.
    constexpr float kStep = 0.01f, kMaxSlope = 1.0f;  // metres of edge per metre of road
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto road = Road(c.pieces);
        ASSERT_TRUE(road);
        const auto surface = FlatTriangles(*road, 0);
        // Sampling starts half a step in, so samples fall on either side of joints at whole
        // metres: a joint at 6 lies between 5.995 and 6.005.
        auto last = SurfaceAt(*road, surface, kStep * 0.5f);
        for (float z = kStep * 1.5f; z < c.length; z += kStep) {
            const auto now = SurfaceAt(*road, surface, z);
            // A slice that finds no surface after one that did also fails here, because its edge
            // jumps to 1e9.
            ASSERT_LE(std::abs(now.first - last.first), kMaxSlope * kStep + 1e-4f) << "z " << z;
            ASSERT_LE(std::abs(now.second - last.second), kMaxSlope * kStep + 1e-4f) << "z " << z;
            last = now;
        }
    }
}

TEST_F(RoadMeshTest, SurfaceAndRailsRunUnbrokenThroughJointsAndCurves) {
    const auto road = Road(R"([{"type":"straight","length":5},
        {"type":"curve","length":6,"turn":30},{"type":"straight","length":6,"width":4},
        {"type":"curve","length":6,"turn":-30},{"type":"ramp","length":6,"rise":-1}])");
    ASSERT_TRUE(road);
    EXPECT_EQ(Components(*road, FlatTriangles(*road, 0)), 1) << "the surface is cracked";
    // Two groups are expected because the left and right rails are separate strips; a break in
    // either adds another.
    EXPECT_EQ(Components(*road, FlatTriangles(*road, 0.4f)), 2) << "a rail has a gap";
}

TEST_F(RoadMeshTest, AGapSplitsTheRoadIntoTwoRuns) {
    const auto road = Road(R"([{"type":"straight","length":5},{"type":"gap","length":1},
        {"type":"straight","length":5}])");
    ASSERT_TRUE(road);
    EXPECT_EQ(Components(*road, FlatTriangles(*road, 0)), 2);
    // Two runs with two rails each make four groups; fewer would mean a rail bridges the gap.
    EXPECT_EQ(Components(*road, FlatTriangles(*road, 0.4f)), 4);
}

}  // namespace

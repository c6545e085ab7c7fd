/*
 * Builds prop meshes by merging axis-aligned boxes. AppendBox adds to whatever the mesh already
 * holds and leaves the bounds alone, so Frame and Digit recalculate them once, after their last
 * box.
 */
#include "game/props/PropMeshes.h"

#include <array>
#include <cstdint>
#include <string>

namespace game {

// Every face gets four vertices of its own, because a corner shared by three faces could not carry
// three flat normals. A box therefore adds 24 vertices and 36 indices.
void PropMeshes::AppendBox(engine::Mesh& mesh, const engine::Vector3& center,
                           const engine::Vector3& size) {
    const engine::Vector3 h = size * 0.5f;
    // Each face: its normal and two in-plane axes (u × v = normal, so the winding faces out).
    struct Face {
        engine::Vector3 n, u, v;
    };
    static constexpr std::array<Face, 6> kFaces{{
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    }};
    for (const Face& f : kFaces) {
        // Taken before this face's vertices are added, so that its indices count from them: the
        // second face of an empty mesh starts at 4 and gets 4, 5, 6, 4, 6, 7.
        const auto base = static_cast<uint32_t>(mesh.positions.size());
        // The product is per component, so the unit axis picks one half-size: for size {2, 4, 6}
        // the +X face lies 1 from the centre and its u and v reach 2 and 3.
        const engine::Vector3 c = center + f.n * h;
        const engine::Vector3 u = f.u * h, v = f.v * h;
        for (const auto& [su, sv] : {std::array<float, 2>{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
            mesh.positions.push_back(c + u * su + v * sv);
            mesh.normals.push_back(f.n);
            mesh.uvs.push_back({(su + 1) * 0.5f, (sv + 1) * 0.5f});
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            mesh.indices.push_back(base + i);
    }
}

std::shared_ptr<engine::Mesh> PropMeshes::Frame(float width, float height, float bar, float depth) {
    auto mesh = std::make_shared<engine::Mesh>("Gate Frame");
    // Puts the posts' inner faces on the edges of the opening: for width 2 and bar 0.2 the centres
    // are at ±1.1 and the posts span 1.0 to 1.2.
    const float x = (width + bar) * 0.5f;
    const float postHeight = height + bar;
    for (float side : {-1.0f, 1.0f})
        AppendBox(*mesh, {side * x, postHeight * 0.5f, 0}, {bar, postHeight, depth});
    // Only as wide as the opening, as the posts already run up to the bar's top; the boxes meet
    // without overlapping.
    AppendBox(*mesh, {0, height + bar * 0.5f, 0}, {width, bar, depth});
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<engine::Mesh> PropMeshes::Digit(int digit, float height, float depth) {
    // Segments a (top), b (top right), c (bottom right), d (bottom), e (bottom left), f (top
    // left), g (middle); bit 0 is a.
    static constexpr std::array<uint8_t, 10> kSegments{0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                       0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    auto mesh = std::make_shared<engine::Mesh>("Digit " + std::to_string(digit));
    // Must come before the table is read, since the digit is its index.
    if (digit < 0 || digit > 9) return mesh;
    const float w = height * 0.55f, s = height * 0.16f;  // digit width, stroke
    const float x = (w - s) * 0.5f, y = (height - s) * 0.5f;
    // For height 1 the stroke is 0.16, across 0.39 and along 0.58. An upright centred at 0.21 then
    // spans -0.08 to 0.5, from the lower edge of the middle stroke to the digit's top, which
    // closes the corners.
    const float across = w - s, along = (height - s) * 0.5f + s;
    // Seen along +Z (from the road), +X is on the viewer's right.
    const struct {
        engine::Vector3 at, size;
    } segments[7] = {
        {{0, y, 0}, {across, s, depth}},         {{x, y * 0.5f, 0}, {s, along, depth}},
        {{x, -y * 0.5f, 0}, {s, along, depth}},  {{0, -y, 0}, {across, s, depth}},
        {{-x, -y * 0.5f, 0}, {s, along, depth}}, {{-x, y * 0.5f, 0}, {s, along, depth}},
        {{0, 0, 0}, {across, s, depth}},
    };
    // Bit i of the mask selects segments[i], so both tables have to keep the same order.
    for (int i = 0; i < 7; ++i)
        if (kSegments[digit] & (1 << i)) AppendBox(*mesh, segments[i].at, segments[i].size);
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace game

// Index: the vertex sink (winding set from the intended normal), rings between two closed curves,
// cylinder walls and discs, then Build: surface with the opening, slab bottom, rails, end caps,
// the far barrier and the pit.
#include "engine/render/RoadHoleMesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

constexpr float kPi = glm::pi<float>();

// Appends vertices (with colours when asked) and triangles facing their first vertex's normal.
struct Sink {
    Mesh& mesh;
    bool colors;

    uint32_t Vertex(const Vector3& p, const Vector3& n, const Color& c) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
        mesh.uvs.push_back({p.x, p.z + p.y});
        if (colors) mesh.colors.push_back(c);
        return static_cast<uint32_t>(mesh.positions.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const Vector3& pa = mesh.positions[a];
        const Vector3 face = glm::cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
        if (glm::dot(face, mesh.normals[a]) < 0) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
              const Vector3& n, const Color& colour) {
        const uint32_t i = Vertex(a, n, colour), j = Vertex(b, n, colour), k = Vertex(c, n, colour),
                       l = Vertex(d, n, colour);
        Triangle(i, j, k);
        Triangle(i, k, l);
    }
};

// Angles around the opening: evenly spaced, plus the corners of the half-extents (hx, hz)
// rectangle so that its outline is followed exactly.
std::vector<float> RingAngles(int segments, float hx, float hz) {
    std::vector<float> angles;
    for (int k = 0; k < segments; ++k)
        angles.push_back(2 * kPi * float(k) / float(segments));
    const float corner = std::atan2(hz, hx);
    for (float a : {corner, kPi - corner, kPi + corner, 2 * kPi - corner})
        angles.push_back(a);
    std::sort(angles.begin(), angles.end());
    angles.erase(std::unique(angles.begin(), angles.end(),
                             [](float a, float b) { return std::abs(a - b) < 1e-4f; }),
                 angles.end());
    return angles;
}

Vector3 Direction(float angle) {
    return {std::cos(angle), 0, std::sin(angle)};
}

// Distance from the centre to the rectangle's outline along `angle`.
float RectangleReach(float angle, float hx, float hz) {
    const float c = std::abs(std::cos(angle)), s = std::abs(std::sin(angle));
    return std::min(c > 1e-6f ? hx / c : 1e9f, s > 1e-6f ? hz / s : 1e9f);
}

// A flat band at height y between two closed outlines given as reaches along `angles`.
void Band(Sink& sink, const Vector3& centre, const std::vector<float>& angles,
          const std::vector<float>& inner, const std::vector<float>& outer, const Vector3& n,
          const Color& colour) {
    const size_t count = angles.size();
    const uint32_t first = static_cast<uint32_t>(sink.mesh.positions.size());
    for (size_t k = 0; k < count; ++k) {
        sink.Vertex(centre + Direction(angles[k]) * inner[k], n, colour);
        sink.Vertex(centre + Direction(angles[k]) * outer[k], n, colour);
    }
    for (size_t k = 0; k < count; ++k) {
        const uint32_t a = first + 2 * static_cast<uint32_t>(k),
                       b = first + 2 * static_cast<uint32_t>((k + 1) % count);
        sink.Triangle(a, b, b + 1);
        sink.Triangle(a, b + 1, a + 1);
    }
}

// A cylinder wall of `radius` about `centre` (its axis vertical) through the heights `ys` (top
// to bottom) with a colour per height, facing away from the axis or (inward) towards it.
void Wall(Sink& sink, const Vector3& centre, float radius, const std::vector<float>& ys,
          const std::vector<Color>& colours, int segments, bool inward) {
    const uint32_t first = static_cast<uint32_t>(sink.mesh.positions.size());
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (size_t r = 0; r < ys.size(); ++r) {
        for (int k = 0; k <= segments; ++k) {
            const Vector3 d = Direction(2 * kPi * float(k) / float(segments));
            sink.Vertex(centre + d * radius + Vector3(0, ys[r], 0), inward ? -d : d, colours[r]);
        }
    }
    for (uint32_t r = 0; r + 1 < ys.size(); ++r) {
        for (uint32_t k = 0; k < static_cast<uint32_t>(segments); ++k) {
            const uint32_t a = first + r * stride + k, c = a + stride;
            sink.Triangle(a, a + 1, c + 1);
            sink.Triangle(a, c + 1, c);
        }
    }
}

// A flat disc of `radius` about `centre`, facing `n` (up or down).
void Disc(Sink& sink, const Vector3& centre, float radius, const Vector3& n, const Color& colour,
          int segments) {
    const uint32_t middle = sink.Vertex(centre, n, colour);
    for (int k = 0; k < segments; ++k)
        sink.Vertex(centre + Direction(2 * kPi * float(k) / float(segments)) * radius, n, colour);
    for (uint32_t k = 0; k < static_cast<uint32_t>(segments); ++k)
        sink.Triangle(middle, middle + 1 + k, middle + 1 + (k + 1) % segments);
}

void Check(const RoadPiece& p, const RoadHole& h) {
    if (!(h.radius > 0) || !(h.depth > p.thickness) || !(h.wall > 0) || !(h.rimWidth >= 0) ||
        h.segments < 8)
        throw std::invalid_argument(fmt::format(
            "RoadHoleMesh: radius {} / depth {} (more than the thickness {}) / wall {} / "
            "segments {} (8 or more) out of range",
            h.radius, h.depth, p.thickness, h.wall, h.segments));
    // The rim inside the surface and clear of the far barrier; the well inside the slab.
    const float barrier = p.railHeight > 0 ? p.railWidth : 0.15f;
    const float side = p.width * 0.5f + (p.railHeight > 0 ? p.railWidth : 0);
    const float top = h.radius + h.rimWidth, well = h.radius + h.wall;
    if (top >= p.width * 0.5f || top >= p.length * 0.5f - barrier || well >= side ||
        well >= p.length * 0.5f)
        throw std::invalid_argument(
            fmt::format("RoadHoleMesh: an opening of radius {} does not fit a piece {} wide and {} "
                        "long",
                        h.radius, p.width, p.length));
}

}  // namespace

Vector3 RoadHoleMesh::FloorCentre(const RoadPiece& piece, const RoadHole& hole) {
    return {0, -hole.depth, piece.length * 0.5f};
}

std::shared_ptr<Mesh> RoadHoleMesh::Build(const RoadPiece& piece, const RoadHole& hole) {
    Check(piece, hole);
    auto mesh = std::make_shared<Mesh>("Road Hole");
    Sink sink{*mesh, piece.vertexColors};
    const float w = piece.width * 0.5f, t = piece.thickness, len = piece.length;
    const bool rails = piece.railHeight > 0;
    const float h = piece.railHeight, o = rails ? w + piece.railWidth : w;
    const float r = hole.radius, outerR = hole.radius + hole.wall, d = hole.depth;
    const Vector3 centre{0, 0, len * 0.5f};
    const Vector3 up{0, 1, 0}, down{0, -1, 0};

    // The surface around the opening: the rim band, then the road out to its edges.
    const std::vector<float> angles = RingAngles(hole.segments, w, len * 0.5f);
    std::vector<float> opening(angles.size(), r), rim(angles.size(), r + hole.rimWidth),
        edge(angles.size()), bottomEdge(angles.size()), well(angles.size(), outerR);
    for (size_t k = 0; k < angles.size(); ++k)
        edge[k] = RectangleReach(angles[k], w, len * 0.5f);
    if (hole.rimWidth > 0) Band(sink, centre, angles, opening, rim, up, hole.rimColor);
    Band(sink, centre, angles, hole.rimWidth > 0 ? rim : opening, edge, up, piece.surfaceColor);
    // The slab's bottom, open where the well passes through.
    const std::vector<float> bottomAngles = RingAngles(hole.segments, o, len * 0.5f);
    for (size_t k = 0; k < bottomAngles.size(); ++k)
        bottomEdge[k] = RectangleReach(bottomAngles[k], o, len * 0.5f);
    well.assign(bottomAngles.size(), outerR);
    Band(sink, centre + Vector3(0, -t, 0), bottomAngles, well, bottomEdge, down, piece.sideColor);

    // The sides: rails (inner face and top in the rail colour, outer face in the side colour) or
    // plain slab edges.
    for (float s : {-1.0f, 1.0f}) {
        const Vector3 out{s, 0, 0};
        if (rails) {
            sink.Quad({s * w, 0, 0}, {s * w, h, 0}, {s * w, h, len}, {s * w, 0, len}, -out,
                      piece.railColor);
            sink.Quad({s * w, h, 0}, {s * o, h, 0}, {s * o, h, len}, {s * w, h, len}, up,
                      piece.railColor);
            sink.Quad({s * o, h, 0}, {s * o, -t, 0}, {s * o, -t, len}, {s * o, h, len}, out,
                      piece.sideColor);
        } else {
            sink.Quad({s * w, 0, 0}, {s * w, -t, 0}, {s * w, -t, len}, {s * w, 0, len}, out,
                      piece.sideColor);
        }
    }
    // End caps: the slab and the rail blocks.
    for (float z : {0.0f, len}) {
        const Vector3 n{0, 0, z > 0 ? 1.0f : -1.0f};
        sink.Quad({-o, -t, z}, {o, -t, z}, {o, 0, z}, {-o, 0, z}, n, piece.sideColor);
        if (rails)
            for (float s : {-1.0f, 1.0f})
                sink.Quad({s * w, 0, z}, {s * o, 0, z}, {s * o, h, z}, {s * w, h, z}, n,
                          piece.sideColor);
    }
    // The barrier across the far end: a body that rolls over the opening stops there.
    const float bh = rails ? h : 0.4f, bw = rails ? piece.railWidth : 0.15f;
    sink.Quad({-w, 0, len - bw}, {w, 0, len - bw}, {w, bh, len - bw}, {-w, bh, len - bw},
              {0, 0, -1}, piece.railColor);
    sink.Quad({-w, bh, len - bw}, {w, bh, len - bw}, {w, bh, len}, {-w, bh, len}, up,
              piece.railColor);
    sink.Quad({-w, 0, len}, {w, 0, len}, {w, bh, len}, {-w, bh, len}, {0, 0, 1}, piece.sideColor);

    // The pit: walls darkening with depth to the floor, and the well's outside.
    const Color wallTop = piece.sideColor, dark = hole.floorColor;
    auto mix = [&](float f) {
        Color c = wallTop * (1 - f) + dark * f;
        c.a = 1;
        return c;
    };
    Wall(sink, centre, r, {0, -0.25f * d, -0.6f * d, -d}, {mix(0), mix(0.55f), mix(0.85f), mix(1)},
         hole.segments, true);
    Disc(sink, centre + Vector3(0, -d, 0), r, up, dark, hole.segments);
    Wall(sink, centre, outerR, {-t, -d - hole.wall}, {piece.sideColor, piece.sideColor},
         hole.segments, false);
    Disc(sink, centre + Vector3(0, -d - hole.wall, 0), outerR, down, piece.sideColor,
         hole.segments);

    mesh->RecalculateBounds();
    mesh->MarkChanged();
    return mesh;
}

}  // namespace engine

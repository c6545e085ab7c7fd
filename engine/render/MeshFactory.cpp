// Index: validation helpers, Box, Icosphere, Sphere, Capsule, Cylinder, Plane, Quad, road pieces
// (centreline frames, cross-section profile, Road, RoadEnd).
//
// Every mesh is wound counter-clockwise seen from outside: cross(b - a, c - a) of a triangle
// (a, b, c) points out of the solid.
#include "engine/render/MeshFactory.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <stdexcept>
#include <unordered_map>

namespace engine {
namespace {

constexpr float kPi = glm::pi<float>();

void RequirePositive(const char* what, const char* name, float value) {
    if (!(value > 0) || !std::isfinite(value))
        throw std::invalid_argument(
            fmt::format("MeshFactory::{}: {} must be positive, got {}", what, name, value));
}

void RequireRange(const char* what, const char* name, int value, int lo, int hi) {
    if (value < lo || value > hi)
        throw std::invalid_argument(fmt::format("MeshFactory::{}: {} must be in {}..{}, got {}",
                                                what, name, lo, hi, value));
}

// Appends vertices and triangles to a mesh.
struct Builder {
    Mesh& mesh;

    uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
        mesh.uvs.push_back(uv);
        return static_cast<uint32_t>(mesh.positions.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
};

// A point on the unit sphere at polar angle theta (from +Y) and azimuth phi.
Vector3 SphereDirection(float theta, float phi) {
    return {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
}

// Joins rings of `columns + 1` vertices each (rings top to bottom, columns by increasing phi)
// into quads. Triangles that collapse onto a pole are left out.
void JoinRings(Builder& b, uint32_t first, int rings, int columns, bool topIsPole,
               bool bottomIsPole) {
    const uint32_t stride = static_cast<uint32_t>(columns + 1);
    for (int i = 0; i + 1 < rings; ++i) {
        for (int j = 0; j < columns; ++j) {
            const uint32_t a = first + i * stride + j, c = a + stride;
            if (!(topIsPole && i == 0)) b.Triangle(a, a + 1, c);
            if (!(bottomIsPole && i + 2 == rings)) b.Triangle(a + 1, c + 1, c);
        }
    }
}

}  // namespace

std::shared_ptr<Mesh> MeshFactory::Box(const Vector3& size) {
    RequirePositive("Box", "size.x", size.x);
    RequirePositive("Box", "size.y", size.y);
    RequirePositive("Box", "size.z", size.z);
    // Each face: its normal n and two in-plane axes u, v with cross(u, v) = n.
    struct Face {
        Vector3 n, u, v;
    };
    static const std::array<Face, 6> kFaces{{
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    }};
    auto mesh = std::make_shared<Mesh>("Box");
    Builder b{*mesh};
    const Vector3 half = size * 0.5f;
    for (const Face& f : kFaces) {
        uint32_t corner[4];
        static constexpr float kSigns[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int k = 0; k < 4; ++k) {
            const float su = kSigns[k][0], sv = kSigns[k][1];
            corner[k] = b.Vertex(half * (f.n + su * f.u + sv * f.v), f.n,
                                 {(su + 1) * 0.5f, (sv + 1) * 0.5f});
        }
        b.Triangle(corner[0], corner[1], corner[2]);
        b.Triangle(corner[0], corner[2], corner[3]);
    }
    mesh->MarkChanged();
    return mesh;
}

// Starts from the icosahedron and splits every triangle into four, sharing each edge's midpoint
// between its two triangles, so the result stays closed with one vertex per position.
std::shared_ptr<Mesh> MeshFactory::Icosphere(float radius, int subdivisions) {
    RequirePositive("Icosphere", "radius", radius);
    RequireRange("Icosphere", "subdivisions", subdivisions, 0, 7);
    const float t = (1 + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vector3> dirs = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                 {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                 {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (Vector3& d : dirs)
        d = glm::normalize(d);
    // Wound outwards; each subdivision keeps the orientation of its parent face.
    std::vector<uint32_t> faces = {0, 11, 5, 0, 5,  1,  0,  1,  7,  0,  7, 10, 0, 10, 11,
                                   1, 5,  9, 5, 11, 4,  11, 10, 2,  10, 7, 6,  7, 1,  8,
                                   3, 9,  4, 3, 4,  2,  3,  2,  6,  3,  6, 8,  3, 8,  9,
                                   4, 9,  5, 2, 4,  11, 6,  2,  10, 8,  6, 7,  9, 8,  1};
    const size_t finalVertices = 10 * (size_t(1) << (2 * subdivisions)) + 2;
    dirs.reserve(finalVertices);
    std::unordered_map<uint64_t, uint32_t> midpoints;
    std::vector<uint32_t> next;
    for (int level = 0; level < subdivisions; ++level) {
        midpoints.clear();
        midpoints.reserve(faces.size() * 3 / 2);
        next.clear();
        next.reserve(faces.size() * 4);
        auto midpoint = [&](uint32_t i, uint32_t j) {
            const uint64_t key = (uint64_t(std::min(i, j)) << 32) | std::max(i, j);
            auto [it, inserted] = midpoints.try_emplace(key, static_cast<uint32_t>(dirs.size()));
            if (inserted) dirs.push_back(glm::normalize(dirs[i] + dirs[j]));
            return it->second;
        };
        for (size_t f = 0; f < faces.size(); f += 3) {
            const uint32_t a = faces[f], b = faces[f + 1], c = faces[f + 2];
            const uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        faces.swap(next);
    }

    auto mesh = std::make_shared<Mesh>("Icosphere");
    Builder b{*mesh};
    mesh->positions.reserve(dirs.size());
    mesh->normals.reserve(dirs.size());
    mesh->uvs.reserve(dirs.size());
    for (const Vector3& d : dirs) {
        // Spherical mapping; vertices are shared, so the seam is not split.
        const Vector2 uv(0.5f + std::atan2(d.x, d.z) / (2 * kPi), 0.5f + std::asin(d.y) / kPi);
        b.Vertex(d * radius, d, uv);
    }
    mesh->indices = std::move(faces);
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::Sphere(float radius, int longitude, int latitude) {
    RequirePositive("Sphere", "radius", radius);
    RequireRange("Sphere", "longitude", longitude, 3, 1024);
    RequireRange("Sphere", "latitude", latitude, 2, 1024);
    auto mesh = std::make_shared<Mesh>("Sphere");
    Builder b{*mesh};
    for (int i = 0; i <= latitude; ++i) {
        const float theta = kPi * float(i) / float(latitude);
        for (int j = 0; j <= longitude; ++j) {
            const Vector3 d = SphereDirection(theta, 2 * kPi * float(j) / float(longitude));
            b.Vertex(d * radius, d, {float(j) / float(longitude), 1 - float(i) / float(latitude)});
        }
    }
    JoinRings(b, 0, latitude + 1, longitude, true, true);
    mesh->MarkChanged();
    return mesh;
}

// Two hemispheres around a cylinder along Y; `height` is the total height, at least 2 * radius
// (a smaller height gives a sphere).
std::shared_ptr<Mesh> MeshFactory::Capsule(float radius, float height, int segments) {
    RequirePositive("Capsule", "radius", radius);
    RequirePositive("Capsule", "height", height);
    RequireRange("Capsule", "segments", segments, 4, 1024);
    const float halfCylinder = std::max(0.0f, height * 0.5f - radius);
    const float total = 2 * (halfCylinder + radius);
    const int ringsPerHalf = std::max(2, segments / 4);
    auto mesh = std::make_shared<Mesh>("Capsule");
    Builder b{*mesh};
    for (int half = 0; half < 2; ++half) {
        const float offset = half == 0 ? halfCylinder : -halfCylinder;
        for (int i = 0; i <= ringsPerHalf; ++i) {
            const float theta = kPi * 0.5f * (float(half) + float(i) / float(ringsPerHalf));
            for (int j = 0; j <= segments; ++j) {
                const Vector3 d = SphereDirection(theta, 2 * kPi * float(j) / float(segments));
                const Vector3 p = d * radius + Vector3(0, offset, 0);
                b.Vertex(p, d, {float(j) / float(segments), p.y / total + 0.5f});
            }
        }
    }
    // The band between the two equators is the cylinder; without one it has no area.
    const int rings = 2 * (ringsPerHalf + 1);
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    if (halfCylinder > 0) {
        JoinRings(b, 0, rings, segments, true, true);
    } else {
        JoinRings(b, 0, ringsPerHalf + 1, segments, true, false);
        JoinRings(b, (ringsPerHalf + 1) * stride, ringsPerHalf + 1, segments, false, true);
    }
    mesh->MarkChanged();
    return mesh;
}

// A closed cylinder along Y: a side with its own normals and two flat caps.
std::shared_ptr<Mesh> MeshFactory::Cylinder(float radius, float height, int segments) {
    RequirePositive("Cylinder", "radius", radius);
    RequirePositive("Cylinder", "height", height);
    RequireRange("Cylinder", "segments", segments, 3, 1024);
    auto mesh = std::make_shared<Mesh>("Cylinder");
    Builder b{*mesh};
    const float top = height * 0.5f;
    for (int ring = 0; ring < 2; ++ring) {
        const float y = ring == 0 ? top : -top;
        for (int j = 0; j <= segments; ++j) {
            const Vector3 d = SphereDirection(kPi * 0.5f, 2 * kPi * float(j) / float(segments));
            b.Vertex(d * radius + Vector3(0, y, 0), d,
                     {float(j) / float(segments), ring == 0 ? 1.0f : 0.0f});
        }
    }
    JoinRings(b, 0, 2, segments, false, false);
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? top : -top;
        const Vector3 n(0, cap == 0 ? 1 : -1, 0);
        const uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
        for (int j = 0; j < segments; ++j) {
            const float phi = 2 * kPi * float(j) / float(segments);
            const Vector3 d = SphereDirection(kPi * 0.5f, phi);
            b.Vertex(d * radius + Vector3(0, y, 0), n, {0.5f + 0.5f * d.x, 0.5f + 0.5f * d.z});
        }
        for (int j = 0; j < segments; ++j) {
            const uint32_t p = centre + 1 + j, q = centre + 1 + (j + 1) % segments;
            if (cap == 0)
                b.Triangle(centre, q, p);
            else
                b.Triangle(centre, p, q);
        }
    }
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::Plane(float width, float depth, int subdivisions) {
    RequirePositive("Plane", "width", width);
    RequirePositive("Plane", "depth", depth);
    RequireRange("Plane", "subdivisions", subdivisions, 1, 1024);
    auto mesh = std::make_shared<Mesh>("Plane");
    Builder b{*mesh};
    const int n = subdivisions;
    for (int k = 0; k <= n; ++k) {
        for (int i = 0; i <= n; ++i) {
            const float u = float(i) / float(n), v = float(k) / float(n);
            b.Vertex({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(n + 1);
    for (int k = 0; k < n; ++k) {
        for (int i = 0; i < n; ++i) {
            const uint32_t a = k * stride + i, c = a + stride;
            b.Triangle(a, c, a + 1);
            b.Triangle(a + 1, c, c + 1);
        }
    }
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::Quad(float width, float height) {
    RequirePositive("Quad", "width", width);
    RequirePositive("Quad", "height", height);
    auto mesh = std::make_shared<Mesh>("Quad");
    Builder b{*mesh};
    const float w = width * 0.5f, h = height * 0.5f;
    const Vector3 n(0, 0, -1);
    b.Vertex({-w, -h, 0}, n, {0, 0});
    b.Vertex({w, -h, 0}, n, {1, 0});
    b.Vertex({w, h, 0}, n, {1, 1});
    b.Vertex({-w, h, 0}, n, {0, 1});
    b.Triangle(0, 2, 1);
    b.Triangle(0, 3, 2);
    mesh->MarkChanged();
    return mesh;
}

// --- road pieces ---------------------------------------------------------------------------------
//
// A piece is its cross-section profile swept along a centreline. Frames along the centreline give
// a centre and a heading (engine yaw: rotating +Z towards +X is positive, so a left turn, towards
// -X, has negative yaw). A ramp climbs with a smoothstep profile, level at both ends, so it joins
// flat pieces without a kink.
namespace {

struct RoadFrame {
    Vector3 centre;
    Vector3 right;  // horizontal, perpendicular to the heading
};

void CheckRoad(const RoadPiece& p) {
    RequirePositive("Road", "length", p.length);
    RequirePositive("Road", "width", p.width);
    RequirePositive("Road", "thickness", p.thickness);
    if (p.railHeight < 0 || !std::isfinite(p.railHeight))
        throw std::invalid_argument(
            fmt::format("MeshFactory::Road: railHeight must be 0 or more, got {}", p.railHeight));
    if (p.railHeight > 0) RequirePositive("Road", "railWidth", p.railWidth);
    if (!std::isfinite(p.rise))
        throw std::invalid_argument("MeshFactory::Road: rise must be finite");
    if (!(std::abs(p.turnDegrees) <= 360))
        throw std::invalid_argument(fmt::format(
            "MeshFactory::Road: turnDegrees must be within -360..360, got {}", p.turnDegrees));
    RequireRange("Road", "segments", p.segments, 1, 4096);
}

// The frame at fraction t (0..1) of the piece.
RoadFrame FrameAt(const RoadPiece& p, float t) {
    switch (p.kind) {
        case RoadPiece::Kind::Ramp: {
            const float height = p.rise * t * t * (3 - 2 * t);
            return {{0, height, p.length * t}, {1, 0, 0}};
        }
        case RoadPiece::Kind::Curve: {
            const float yawEnd = -glm::radians(p.turnDegrees);
            if (std::abs(yawEnd) < 1e-6f) return {{0, 0, p.length * t}, {1, 0, 0}};
            const float yaw = yawEnd * t, curvature = yawEnd / p.length;
            return {{(1 - std::cos(yaw)) / curvature, 0, std::sin(yaw) / curvature},
                    {std::cos(yaw), 0, -std::sin(yaw)}};
        }
        case RoadPiece::Kind::Straight:
            break;
    }
    return {{0, 0, p.length * t}, {1, 0, 0}};
}

enum class RoadPart { Surface, Rail, Side };

// The cross-section, clockwise in the (right, up) plane starting at the surface's left edge, with
// the part each edge (point i to point i + 1) belongs to, and the cap as convex quads of points.
struct RoadProfile {
    std::vector<Vector2> points;
    std::vector<RoadPart> edges;
    std::vector<std::array<int, 4>> capQuads;
};

RoadProfile MakeProfile(const RoadPiece& p) {
    const float w = p.width * 0.5f, t = p.thickness;
    RoadProfile profile;
    if (p.railHeight > 0) {
        const float outer = w + p.railWidth, h = p.railHeight;
        profile.points = {{-w, 0},     {w, 0},       {w, h},      {outer, h},
                          {outer, -t}, {-outer, -t}, {-outer, h}, {-w, h}};
        profile.edges = {RoadPart::Surface, RoadPart::Rail, RoadPart::Rail, RoadPart::Side,
                         RoadPart::Side,    RoadPart::Side, RoadPart::Rail, RoadPart::Rail};
        profile.capQuads = {{1, 2, 3, 4}, {5, 6, 7, 0}, {0, 1, 4, 5}};
    } else {
        profile.points = {{-w, 0}, {w, 0}, {w, -t}, {-w, -t}};
        profile.edges = {RoadPart::Surface, RoadPart::Side, RoadPart::Side, RoadPart::Side};
        profile.capQuads = {{0, 1, 2, 3}};
    }
    return profile;
}

}  // namespace

std::shared_ptr<Mesh> MeshFactory::Road(const RoadPiece& piece) {
    CheckRoad(piece);
    const int segments = piece.kind == RoadPiece::Kind::Straight ? 1 : piece.segments;
    const RoadProfile profile = MakeProfile(piece);
    const size_t edgeCount = profile.edges.size();

    std::vector<RoadFrame> frames(segments + 1);
    for (int k = 0; k <= segments; ++k)
        frames[k] = FrameAt(piece, float(k) / float(segments));
    auto place = [&](const RoadFrame& f, const Vector2& q) {
        return f.centre + f.right * q.x + Vector3(0, q.y, 0);
    };
    auto colorOf = [&](RoadPart part) {
        switch (part) {
            case RoadPart::Surface:
                return piece.surfaceColor;
            case RoadPart::Rail:
                return piece.railColor;
            case RoadPart::Side:
                break;
        }
        return piece.sideColor;
    };

    auto mesh = std::make_shared<Mesh>("Road");
    Builder b{*mesh};
    // Each profile edge is a strip with its own vertices (hard edges between strips); u runs
    // across the edge, v along the centreline in world units.
    for (size_t e = 0; e < edgeCount; ++e) {
        const Vector2 from = profile.points[e], to = profile.points[(e + 1) % edgeCount];
        const uint32_t first = static_cast<uint32_t>(mesh->positions.size());
        for (int k = 0; k <= segments; ++k) {
            const float v = piece.length * float(k) / float(segments);
            b.Vertex(place(frames[k], from), {}, {0, v});
            b.Vertex(place(frames[k], to), {}, {1, v});
            if (piece.vertexColors)
                mesh->colors.insert(mesh->colors.end(), 2, colorOf(profile.edges[e]));
        }
        for (int k = 0; k < segments; ++k) {
            const uint32_t a = first + 2 * k, c = a + 2;  // a: `from` at frame k, a + 1: `to`
            b.Triangle(a, c, a + 1);
            b.Triangle(a + 1, c, c + 1);
        }
    }
    // End caps: the profile is clockwise, so its order faces backwards at the start.
    for (int cap = 0; cap < 2; ++cap) {
        const RoadFrame& f = frames[cap == 0 ? 0 : segments];
        const uint32_t first = static_cast<uint32_t>(mesh->positions.size());
        for (const Vector2& q : profile.points) {
            b.Vertex(place(f, q), {}, q);
            if (piece.vertexColors) mesh->colors.push_back(piece.sideColor);
        }
        for (const auto& quad : profile.capQuads) {
            const uint32_t q0 = first + quad[0], q1 = first + quad[1], q2 = first + quad[2],
                           q3 = first + quad[3];
            if (cap == 0) {
                b.Triangle(q0, q1, q2);
                b.Triangle(q0, q2, q3);
            } else {
                b.Triangle(q0, q2, q1);
                b.Triangle(q0, q3, q2);
            }
        }
    }
    mesh->RecalculateNormals();
    mesh->MarkChanged();
    return mesh;
}

void MeshFactory::RoadEnd(const RoadPiece& piece, Vector3& endPosition, float& endYawDegrees) {
    CheckRoad(piece);
    endPosition = FrameAt(piece, 1).centre;
    endYawDegrees = piece.kind == RoadPiece::Kind::Curve ? -piece.turnDegrees : 0.0f;
}

void MeshFactory::RoadPoint(const RoadPiece& piece, float t, Vector3& centre, Vector3& right) {
    const RoadFrame f = FrameAt(piece, t);
    centre = f.centre;
    right = f.right;
}

}  // namespace engine

// Index: colours, the road's centreline, supports (what needs a pillar), shapes (column, dome,
// radial grid, cloud), Build, Add.
#include "game/level/WorldBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/LevelFile.h"
#include "game/ui/SkyPalette.h"

namespace game {
namespace {

using engine::Color;
using engine::Lerp;
using engine::Mesh;
using engine::Vector3;

constexpr float kTau = glm::two_pi<float>();
constexpr float kHorizon = 320;      // metres: the water's radius, faded into the sky
constexpr float kRoadSlab = 0.3f;    // the road's thickness under its surface
constexpr float kPillarSpacing = 7;  // metres of road per pillar
constexpr float kFarHillsFrom = 85;  // metres from the road's middle
constexpr int kFarHills = 18, kClouds = 8;

Color Mix(const Color& a, const Color& b, float t) {
    Color c = engine::Lerp(a, b, std::clamp(t, 0.0f, 1.0f));
    c.a = 1;
    return c;
}

float Smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

// A repeatable number in 0..1 for (i, salt).
float Hash(uint32_t i, uint32_t salt) {
    uint32_t h = i * 0x9E3779B1u ^ (salt + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return float(h & 0xFFFFFF) / float(0x1000000);
}

// A position figure made a salt: its whole part, wrapped round as an integer is. Going through a
// signed integer keeps a negative figure (left of the road, behind the start) defined.
uint32_t SaltOf(float v) {
    if (!std::isfinite(v)) return 0;
    return uint32_t(int64_t(std::clamp(v, -9.0e18f, 9.0e18f)));
}

struct Palette {
    Color sky, water, waterNear, land, sand, pillar, cloud;
};

Palette MakePalette(const LevelFile& file, const Color& sky) {
    Palette p;
    p.sky = Mix(sky, sky, 0);
    p.water = file.ground.waterColour.value_or(Color{sky.r * 0.62f, sky.g * 0.8f, sky.b * 0.92f});
    p.waterNear = Mix(p.water, Color::White(), 0.14f);
    // A fresh pastel green tinted by the road, so the land reads as land in every palette; sand,
    // then lilac, where green would melt into the road or the sky.
    auto distance = [](const Color& a, const Color& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    Color land{0.62f, 0.88f, 0.56f};
    for (const Color& c :
         {Color{0.62f, 0.88f, 0.56f}, Color{0.95f, 0.84f, 0.62f}, Color{0.8f, 0.72f, 0.92f}}) {
        land = c;
        if (distance(c, file.roadColour) > 0.35f && distance(c, sky) > 0.35f) break;
    }
    p.land = file.ground.colour.value_or(Mix(land, file.roadColour, 0.2f));
    p.sand = Mix({0.98f, 0.9f, 0.72f}, file.roadColour, 0.15f);
    p.pillar = Mix(file.roadColour * 0.7f, Color::White(), 0.35f);
    p.cloud = Mix(Color::White(), sky, 0.12f);
    return p;
}

// --- the road's centreline -----------------------------------------------------------------------

struct RoadSample {
    Vector3 centre;
    float halfWidth;
    bool runEnd;  // the first or last sample of a stretch between gaps
};

std::vector<RoadSample> Centreline(const LevelFile& file) {
    std::vector<RoadSample> out;
    Vector3 position{0, 0, 0};
    float yaw = 0;
    bool newRun = true;
    for (const LevelRoadPiece& p : file.road) {
        engine::RoadPiece piece;
        piece.length = p.length;
        piece.width = p.width;
        piece.kind = p.type == LevelRoadPiece::Type::Ramp    ? engine::RoadPiece::Kind::Ramp
                     : p.type == LevelRoadPiece::Type::Curve ? engine::RoadPiece::Kind::Curve
                                                             : engine::RoadPiece::Kind::Straight;
        piece.rise = p.type == LevelRoadPiece::Type::Ramp ? p.rise : 0;
        piece.turnDegrees = p.type == LevelRoadPiece::Type::Curve ? p.turn : 0;
        const engine::Quaternion heading = engine::QuaternionFromEuler({0, yaw, 0});
        // A hole piece counts as a gap here: no pillar may stand in its pit.
        if (p.type == LevelRoadPiece::Type::Gap || p.type == LevelRoadPiece::Type::Hole) {
            if (!out.empty()) out.back().runEnd = true;
            newRun = true;
        } else {
            const int n = std::max(1, int(std::ceil(p.length / 0.5f)));
            for (int k = newRun ? 0 : 1; k <= n; ++k) {
                Vector3 c, r;
                engine::MeshFactory::RoadPoint(piece, float(k) / float(n), c, r);
                out.push_back({position + heading * c, p.width * 0.5f, newRun && k == 0});
            }
            newRun = false;
        }
        Vector3 end;
        float turn = 0;
        engine::MeshFactory::RoadEnd(piece, end, turn);
        position += heading * end;
        yaw += turn;
    }
    if (!out.empty()) out.back().runEnd = true;
    return out;
}

// Whether a foot at `p` stands on the road (over its surface, not far below it).
bool OnRoad(const std::vector<RoadSample>& road, const Vector3& p) {
    for (const RoadSample& s : road) {
        const float dx = p.x - s.centre.x, dz = p.z - s.centre.z;
        if (dx * dx + dz * dz < (s.halfWidth + 0.35f) * (s.halfWidth + 0.35f) &&
            p.y > s.centre.y - 0.6f)
            return true;
    }
    return false;
}

// --- supports: where a pillar goes ---------------------------------------------------------------

struct Support {
    Vector3 top;  // the pillar's top centre
    float radius;
    bool underRoad;
};

std::vector<Support> Supports(const LevelFile& file, const std::vector<RoadSample>& road) {
    std::vector<Support> out;
    // Under the road: at both ends of every stretch (set in a little) and every kPillarSpacing.
    float since = kPillarSpacing;
    for (size_t i = 0; i < road.size(); ++i) {
        const RoadSample& s = road[i];
        if (i > 0 && !s.runEnd) since += glm::distance(s.centre, road[i - 1].centre);
        const bool nearEnd = s.runEnd || (i + 2 < road.size() && road[i + 2].runEnd) ||
                             (i >= 2 && road[i - 2].runEnd);
        const bool atEnd = nearEnd && !s.runEnd;  // one sample (0.5 m) in from the end
        if (s.runEnd) since = kPillarSpacing * 0.5f;
        if (!(atEnd || since >= kPillarSpacing)) continue;
        since = 0;
        const float radius = std::clamp(s.halfWidth * 0.3f, 0.35f, 0.9f);
        const Vector3 top = s.centre - Vector3(0, kRoadSlab * 0.5f, 0);
        out.push_back({top, radius, true});
    }
    // Under solid things that do not stand on the road.
    auto add = [&](const Vector3& foot, float size) {
        if (!OnRoad(road, foot))
            out.push_back({foot, std::clamp(size * 0.32f, 0.12f, 0.6f), false});
    };
    for (const LevelProp& p : file.props) {
        if (p.dynamic) continue;
        const float half = p.shape == LevelProp::Shape::Sphere ? p.size.x * 0.45f : p.size.y * 0.5f;
        add(p.position - Vector3(0, half, 0), std::max(p.size.x, p.size.z));
    }
    for (const LevelTarget& t : file.targets) {
        if (t.kind == LevelTarget::Kind::Board)
            add(t.position - Vector3(0, t.size.y * 0.5f + t.post, 0),
                t.post > 0 ? 0.5f : t.size.x * 0.5f);
        else
            add(t.position, std::max(t.size.x, t.size.z));
    }
    for (const LevelBox& w : file.walls)
        add(w.position - Vector3(0, w.size.y * 0.5f, 0), std::min(w.size.x, w.size.z) * 2);
    return out;
}

// --- shapes --------------------------------------------------------------------------------------

struct Painter {
    Mesh& mesh;

    uint32_t Vertex(const Vector3& p, const Color& c) {
        mesh.positions.push_back(p);
        mesh.colors.push_back(c);
        return static_cast<uint32_t>(mesh.positions.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    // Quads between rings of `segments` vertices (ring i at first + i * segments), wound so that
    // rings going outwards then upwards face out.
    void JoinRings(uint32_t first, int rings, int segments) {
        for (int i = 0; i + 1 < rings; ++i)
            for (int j = 0; j < segments; ++j) {
                const uint32_t a = first + i * segments + j;
                const uint32_t b = first + i * segments + (j + 1) % segments;
                const uint32_t c = a + segments, d = b + segments;
                Triangle(a, c, b);
                Triangle(b, c, d);
            }
    }

    // A tapered column, its top centre at `top`, down to `bottomY`.
    void Column(const Vector3& top, float bottomY, float rTop, float rBottom, const Color& colour) {
        constexpr int kSegments = 8;
        const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
        const float ys[3] = {bottomY, Lerp(bottomY, top.y, 0.35f), top.y};
        const float rs[3] = {rBottom, Lerp(rBottom, rTop, 0.6f), rTop};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < kSegments; ++j) {
                const float a = kTau * float(j) / kSegments;
                Vertex({top.x + rs[i] * std::cos(a), ys[i], top.z + rs[i] * std::sin(a)},
                       colour * (i == 0 ? 0.82f : 1.0f));
            }
        JoinRings(first, 3, kSegments);
    }

    // A soft, slightly lumpy dome standing on `base` (its rim a little below it).
    // `roundness` shapes the profile: below 1 a flat-topped mound, above 1 a peaked hill.
    void Dome(const Vector3& base, float radius, float height, const Color& rim, const Color& top,
              uint32_t salt, float roundness = 0.7f) {
        constexpr int kSegments = 12, kRings = 4;
        const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
        for (int i = 0; i < kRings; ++i) {
            const float t = float(i) / kRings;  // 0 at the rim
            const float a = t * glm::half_pi<float>();
            for (int j = 0; j < kSegments; ++j) {
                const float phi = kTau * float(j) / kSegments;
                const float lump = 0.82f + 0.36f * Hash(uint32_t(j), salt);
                const float r = radius * std::cos(a) * (i == 0 ? lump : Lerp(lump, 1.0f, t));
                const float y = i == 0 ? -0.4f : height * std::pow(std::sin(a), roundness);
                Vertex(base + Vector3(r * std::cos(phi), y, r * std::sin(phi)),
                       Mix(rim, top, Smooth(t * 2.2f)));
            }
        }
        JoinRings(first, kRings, kSegments);
        const uint32_t peak = Vertex(base + Vector3(0, height, 0), top);
        const uint32_t last = first + (kRings - 1) * kSegments;
        for (int j = 0; j < kSegments; ++j)
            Triangle(last + j, peak, last + (j + 1) % kSegments);
    }

    // A flat ring on the water around something standing in it, `inner` to `outer` metres from
    // `centre`, fading from `foam` to `water`.
    void Foam(const Vector3& centre, float inner, float outer, const Color& foam,
              const Color& water) {
        constexpr int kSegments = 16;
        const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
        for (int ring = 0; ring < 2; ++ring)
            for (int j = 0; j < kSegments; ++j) {
                const float a = kTau * float(j) / kSegments, r = ring == 0 ? inner : outer;
                Vertex(centre + Vector3(r * std::cos(a), 0, r * std::sin(a)),
                       ring == 0 ? foam : water);
            }
        for (int j = 0; j < kSegments; ++j) {
            const uint32_t a = first + j, b = first + (j + 1) % kSegments;
            Triangle(a, b, a + kSegments);
            Triangle(b, b + kSegments, a + kSegments);
        }
    }

    // A flattened cluster of low-poly balls, white on top and tinted by the sky underneath.
    void Cloud(const Vector3& centre, float size, const Color& colour, const Color& under,
               uint32_t salt) {
        const std::shared_ptr<Mesh> ball = engine::MeshFactory::Icosphere(1, 1);
        for (int k = 0; k < 3; ++k) {
            const float r = size * (k == 1 ? 1.0f : 0.65f + 0.2f * Hash(uint32_t(k), salt));
            const Vector3 at =
                centre + Vector3(float(k - 1) * size * 1.1f, k == 1 ? size * 0.2f : 0,
                                 (Hash(uint32_t(k) + 7, salt) - 0.5f) * size);
            const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
            for (const Vector3& p : ball->positions)
                Vertex(at + Vector3(p.x * r, p.y * r * 0.7f, p.z * r),
                       Mix(under, colour, Smooth(p.y * 0.8f + 0.6f)));
            for (uint32_t i : ball->indices)
                mesh.indices.push_back(first + i);
        }
    }
};

// Radii of the rings of the water and terrain grids: fine near the road, coarse far out.
std::vector<float> GridRadii() {
    std::vector<float> radii{0};
    for (float r = 6; r < kHorizon; r *= 1.28f)
        radii.push_back(r);
    radii.push_back(kHorizon);
    return radii;
}

// A radial grid about `centre` (level y), each vertex lifted by height(x, z) and coloured.
template <typename Height, typename Colour>
void RadialGrid(Painter& paint, const Vector3& centre, Height height, Colour colour) {
    constexpr int kSegments = 48;
    const std::vector<float> radii = GridRadii();
    const uint32_t middle =
        paint.Vertex(centre + Vector3(0, height(centre.x, centre.z), 0), colour(0.0f, 0.0f));
    const uint32_t first = static_cast<uint32_t>(paint.mesh.positions.size());
    for (size_t i = 1; i < radii.size(); ++i)
        for (int j = 0; j < kSegments; ++j) {
            const float a = kTau * float(j) / kSegments;
            const float x = centre.x + radii[i] * std::cos(a),
                        z = centre.z + radii[i] * std::sin(a);
            const float h = height(x, z);
            paint.Vertex({x, centre.y + h, z}, colour(radii[i], h));
        }
    for (int j = 0; j < kSegments; ++j)
        paint.Triangle(middle, first + (j + 1) % kSegments, first + j);
    // The rings wind outwards, which faces up.
    const int rings = int(radii.size()) - 1;
    for (int i = 0; i + 1 < rings; ++i)
        for (int j = 0; j < kSegments; ++j) {
            const uint32_t a = first + i * kSegments + j;
            const uint32_t b = first + i * kSegments + (j + 1) % kSegments;
            paint.Triangle(a, b, a + kSegments);
            paint.Triangle(b, b + kSegments, a + kSegments);
        }
}

float DistanceToRoad(const std::vector<RoadSample>& road, float x, float z) {
    float best = 1e9f;
    for (size_t i = 0; i < road.size(); i += 2) {
        const float dx = x - road[i].centre.x, dz = z - road[i].centre.z;
        best = std::min(best, dx * dx + dz * dz);
    }
    return std::sqrt(best);
}

}  // namespace

engine::Color WorldBuilder::SkyColour(const LevelFile& file, int levelIndex) {
    const std::vector<Color> colours = SkyPalette::Colors();
    const int n = int(colours.size());
    const int turn = file.sky ? *file.sky : levelIndex;
    return colours[size_t((turn % n + n) % n)];
}

WorldBuilder::Meshes WorldBuilder::Build(const LevelFile& file, const engine::Color& sky) {
    const Palette colours = MakePalette(file, sky);
    const std::vector<RoadSample> road = Centreline(file);
    Vector3 lo{1e9f}, hi{-1e9f};
    for (const RoadSample& s : road) {
        lo = glm::min(lo, s.centre);
        hi = glm::max(hi, s.centre);
    }
    const float groundY = lo.y - file.ground.depth;
    const Vector3 middle{(lo.x + hi.x) * 0.5f, groundY, (lo.z + hi.z) * 0.5f};
    const uint32_t seed = uint32_t(file.road.size() * 131) + SaltOf(hi.z * 7);

    Meshes out;
    out.water = std::make_shared<Mesh>("World Water");
    out.land = std::make_shared<Mesh>("World Land");
    Painter water{*out.water}, land{*out.land};
    const bool terrain = file.ground.kind == LevelGround::Kind::Terrain;
    const bool islands = file.ground.kind == LevelGround::Kind::Islands;

    auto fade = [&](float r) { return Smooth((r - 90) / (kHorizon * 0.85f - 90)); };
    if (!terrain) {
        RadialGrid(
            water, middle, [](float, float) { return 0.0f; },
            [&](float r, float) {
                return Mix(Mix(colours.waterNear, colours.water, Smooth(r / 40)), colours.sky,
                           fade(r));
            });
    } else {
        // Rolling ground: flat under the road, rising into hills away from it.
        RadialGrid(
            land, middle,
            [&](float x, float z) {
                const float away = Smooth((DistanceToRoad(road, x, z) - 10) / 70);
                const float waves = 0.5f + 0.25f * std::sin(x * 0.09f + 1.3f) +
                                    0.25f * std::sin(z * 0.07f + x * 0.03f);
                return away * waves * 9;
            },
            [&](float r, float h) {
                return Mix(Mix(colours.land * 0.9f, colours.land, h / 10), colours.sky,
                           fade(r) * 0.8f);
            });
    }

    for (const Support& s : Supports(file, road)) {
        const uint32_t salt = SaltOf(s.top.x * 13 + s.top.z * 7) + seed;
        land.Column(s.top, groundY - 0.6f, s.radius, s.radius * 1.45f, colours.pillar);
        const Color foam = Mix(colours.waterNear, Color::White(), 0.55f);
        const Vector3 foot{s.top.x, groundY + 0.06f, s.top.z};
        if (islands) {
            const float r = s.underRoad ? 3.2f + 2.0f * Hash(1, salt) : 1.6f + 0.8f * Hash(1, salt);
            land.Dome({s.top.x, groundY, s.top.z}, r, 0.9f + 0.9f * Hash(2, salt), colours.sand,
                      colours.land, salt);
            water.Foam(foot, r * 0.8f, r * 1.35f, foam, colours.waterNear);
        } else if (!terrain) {
            land.Dome({s.top.x, groundY, s.top.z}, s.radius * 2.2f, 0.35f, colours.pillar * 0.8f,
                      colours.pillar * 0.9f, salt);
            water.Foam(foot, s.radius * 2.0f, s.radius * 3.4f, foam, colours.waterNear);
        }
    }

    // Far hills (islands out in the water, or hills on the terrain) fading into the sky.
    for (int k = 0; k < kFarHills; ++k) {
        const float a = kTau * (float(k) + Hash(uint32_t(k), seed)) / kFarHills;
        const float d = kFarHillsFrom + 70 * Hash(uint32_t(k) + 40, seed);
        const float radius = 18 + 22 * Hash(uint32_t(k) + 80, seed);
        const float height = 6 + 10 * Hash(uint32_t(k) + 120, seed);
        const Color tint = Mix(colours.land, colours.sky, 0.5f + 0.25f * (d - kFarHillsFrom) / 70);
        land.Dome(middle + Vector3(d * std::sin(a), -0.5f, d * std::cos(a)), radius, height,
                  Mix(tint, colours.sky, 0.15f), tint, seed + uint32_t(k), 1.3f);
    }
    // Small puffy clouds low over the far hills, mostly ahead.
    for (int k = 0; k < kClouds; ++k) {
        const float a = (Hash(uint32_t(k) + 200, seed) - 0.5f) * 2.8f;
        const float d = kFarHillsFrom + 10 + 60 * Hash(uint32_t(k) + 240, seed);
        const float y = groundY + 16 + 14 * Hash(uint32_t(k) + 280, seed);
        water.Cloud({middle.x + d * std::sin(a), y, middle.z + d * std::cos(a)},
                    3.5f + 2.5f * Hash(uint32_t(k) + 320, seed), colours.cloud,
                    Mix(colours.cloud, colours.sky, 0.3f), seed + uint32_t(k));
    }

    for (Mesh* m : {out.water.get(), out.land.get()}) {
        if (!m->positions.empty()) m->RecalculateNormals();
        m->RecalculateBounds();
        m->MarkChanged();
    }
    return out;
}

void WorldBuilder::Add(engine::SceneObject& root, const Meshes& meshes) {
    engine::SceneObject* world = root.CreateChild("World");
    auto add = [&](const char* name, const std::shared_ptr<Mesh>& mesh, bool lit) {
        if (!mesh || mesh->positions.empty()) return;
        auto material = engine::Material::Lit(Color::White());  // the colours are in the vertices
        if (!lit) material->SetShader(engine::ShaderKind::Unlit);
        engine::MeshRenderer* r =
            engine::MeshRenderer::Add(*world->CreateChild(name), mesh, std::move(material));
        r->SetCastShadows(false);
    };
    add("Water", meshes.water, false);
    add("Land", meshes.land, true);
}

}  // namespace game

// Index: samples along the centreline (with extra ones inside tapers), the cross-section, the
// strips and caps of one run, Build.
#include "engine/render/RoadSweep.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr int kTaperSteps = 8;  // samples inside a taper

// One cross-section along a run, in the road's space.
struct Sample {
    Vector3 centre, right;
    float halfWidth = 1.5f;
    float along = 0;  // metres from the run's start
    const RoadPiece* piece = nullptr;
};

enum class Part { Surface, Rail, Side };

// The cross-section at `s`, clockwise in the (right, up) plane from the surface's left edge, with
// the part each edge (point i to i + 1) belongs to; a piece without rails has the first 4 points.
struct Profile {
    std::array<Vector2, 8> points;
    std::array<Part, 8> edges;
    int count = 4;
};

Profile MakeProfile(const RoadPiece& p, float w) {
    const float t = p.thickness;
    Profile profile;
    if (p.railHeight > 0) {
        const float outer = w + p.railWidth, h = p.railHeight;
        profile.points = {
            {{-w, 0}, {w, 0}, {w, h}, {outer, h}, {outer, -t}, {-outer, -t}, {-outer, h}, {-w, h}}};
        profile.edges = {Part::Surface, Part::Rail, Part::Rail, Part::Side,
                         Part::Side,    Part::Side, Part::Rail, Part::Rail};
        profile.count = 8;
    } else {
        profile.points[0] = {-w, 0};
        profile.points[1] = {w, 0};
        profile.points[2] = {w, -t};
        profile.points[3] = {-w, -t};
        profile.edges[0] = Part::Surface;
        profile.edges[1] = profile.edges[2] = profile.edges[3] = Part::Side;
    }
    return profile;
}

Color ColorOf(const RoadPiece& p, Part part) {
    switch (part) {
        case Part::Surface:
            return p.surfaceColor;
        case Part::Rail:
            return p.railColor;
        case Part::Side:
            break;
    }
    return p.sideColor;
}

float Smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

bool HasRails(const RoadPiece& p) {
    return p.railHeight > 0;
}

// The taper length for a change from `to` up to this piece's width.
float TaperLength(const RoadPiece& p, float to) {
    const float change = std::abs(p.width - to);
    return std::min(std::max(RoadSweep::kTaperLength, change), p.length * 0.4f);
}

// Fractions of the piece to sample: its own segments, plus kTaperSteps inside each taper.
void Fractions(const RoadPiece& p, float startTaper, float endTaper, std::vector<float>& out) {
    out.clear();
    const int segments = p.kind == RoadPiece::Kind::Straight ? 1 : p.segments;
    for (int k = 0; k <= segments; ++k)
        out.push_back(float(k) / float(segments));
    for (int j = 1; j < kTaperSteps; ++j) {
        const float d = float(j) / float(kTaperSteps);
        if (startTaper > 0) out.push_back(startTaper * d / p.length);
        if (endTaper > 0) out.push_back(1 - endTaper * d / p.length);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end(),
                          [](float a, float b) { return std::abs(a - b) < 1e-5f; }),
              out.end());
}

Vector3 Place(const Sample& s, const Vector2& q) {
    return s.centre + s.right * q.x + Vector3(0, q.y, 0);
}

// Each profile edge is a strip along the whole run (hard edges between strips); u runs across
// the edge, v along the run in metres. Caps close both ends.
void EmitRun(Mesh& mesh, const std::vector<Sample>& run) {
    if (run.size() < 2) return;
    const RoadPiece& first = *run.front().piece;
    const bool colors = first.vertexColors;
    auto vertex = [&](const Vector3& p, const Vector2& uv, const Color& c) {
        mesh.positions.push_back(p);
        mesh.uvs.push_back(uv);
        if (colors) mesh.colors.push_back(c);
        return static_cast<uint32_t>(mesh.positions.size() - 1);
    };
    auto triangle = [&](uint32_t a, uint32_t b, uint32_t c) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    };
    const int edgeCount = MakeProfile(first, 1).count;
    for (int e = 0; e < edgeCount; ++e) {
        const auto base = static_cast<uint32_t>(mesh.positions.size());
        for (const Sample& s : run) {
            const Profile profile = MakeProfile(*s.piece, s.halfWidth);
            const Color c = ColorOf(*s.piece, profile.edges[e]);
            vertex(Place(s, profile.points[e]), {0, s.along}, c);
            vertex(Place(s, profile.points[(e + 1) % edgeCount]), {1, s.along}, c);
        }
        for (size_t k = 0; k + 1 < run.size(); ++k) {
            const auto a = static_cast<uint32_t>(base + 2 * k), c = a + 2;
            triangle(a, c, a + 1);
            triangle(a + 1, c, c + 1);
        }
    }
    // The profile is clockwise, so its order faces backwards at the start.
    for (int cap = 0; cap < 2; ++cap) {
        const Sample& s = cap == 0 ? run.front() : run.back();
        const Profile profile = MakeProfile(*s.piece, s.halfWidth);
        const auto base = static_cast<uint32_t>(mesh.positions.size());
        for (int i = 0; i < profile.count; ++i)
            vertex(Place(s, profile.points[i]), profile.points[i], s.piece->sideColor);
        static constexpr std::array<std::array<int, 4>, 3> kRailQuads{
            {{1, 2, 3, 4}, {5, 6, 7, 0}, {0, 1, 4, 5}}};
        static constexpr std::array<int, 4> kPlainQuad{0, 1, 2, 3};
        const int quads = profile.count == 8 ? 3 : 1;
        for (int q = 0; q < quads; ++q) {
            const auto& quad = profile.count == 8 ? kRailQuads[q] : kPlainQuad;
            const uint32_t q0 = base + quad[0], q1 = base + quad[1], q2 = base + quad[2],
                           q3 = base + quad[3];
            if (cap == 0) {
                triangle(q0, q1, q2);
                triangle(q0, q2, q3);
            } else {
                triangle(q0, q2, q1);
                triangle(q0, q3, q2);
            }
        }
    }
}

}  // namespace

std::shared_ptr<Mesh> RoadSweep::Build(const std::vector<RoadStretch>& stretches) {
    auto mesh = std::make_shared<Mesh>("Road");
    std::vector<Sample> run;
    std::vector<float> fractions;
    Vector3 position{0, 0, 0};
    float yaw = 0;
    for (size_t i = 0; i < stretches.size(); ++i) {
        const RoadPiece& piece = stretches[i].piece;
        Vector3 end;
        float turn = 0;
        MeshFactory::RoadEnd(piece, end, turn);  // checks the piece
        const Quaternion heading = QuaternionFromEuler({0, yaw, 0});
        if (stretches[i].gap) {
            EmitRun(*mesh, run);
            run.clear();
        } else {
            const RoadPiece* prev =
                i > 0 && !stretches[i - 1].gap ? &stretches[i - 1].piece : nullptr;
            const RoadPiece* next = i + 1 < stretches.size() && !stretches[i + 1].gap
                                        ? &stretches[i + 1].piece
                                        : nullptr;
            if (prev && HasRails(*prev) != HasRails(piece)) {
                EmitRun(*mesh, run);
                run.clear();
            }
            // The wider of two touching pieces narrows to the other's width.
            const float startWidth = prev && prev->width < piece.width ? prev->width : piece.width;
            const float endWidth = next && next->width < piece.width ? next->width : piece.width;
            const float startTaper = startWidth < piece.width ? TaperLength(piece, startWidth) : 0;
            const float endTaper = endWidth < piece.width ? TaperLength(piece, endWidth) : 0;
            Fractions(piece, startTaper, endTaper, fractions);
            for (float t : fractions) {
                if (t == 0 && !run.empty()) continue;  // the joint: the previous piece's last
                Vector3 c, r;
                MeshFactory::RoadPoint(piece, t, c, r);
                Sample s;
                s.centre = position + heading * c;
                s.right = heading * r;
                s.piece = &piece;
                const float d = t * piece.length;
                float w = piece.width;
                if (startTaper > 0 && d < startTaper)
                    w = Lerp(startWidth, piece.width, Smooth(d / startTaper));
                if (endTaper > 0 && piece.length - d < endTaper)
                    w = Lerp(endWidth, w, Smooth((piece.length - d) / endTaper));
                s.halfWidth = w * 0.5f;
                s.along =
                    run.empty() ? 0 : run.back().along + glm::distance(s.centre, run.back().centre);
                run.push_back(s);
            }
        }
        position += heading * end;
        yaw += turn;
    }
    EmitRun(*mesh, run);
    if (!mesh->positions.empty()) mesh->RecalculateNormals();
    mesh->MarkChanged();
    return mesh;
}

}  // namespace engine

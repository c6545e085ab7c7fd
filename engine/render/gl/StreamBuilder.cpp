/*
 * Appends particles, trails, rectangles and text to one shared pair of vertex and index arrays.
 * Each Add method notes the current vertex count as its base before pushing, so indices are
 * absolute and shapes of different kinds can follow one another. Nothing is cleared here, and a
 * caller can take the index count before and after a call to find the range it added.
 */
#include "engine/render/gl/StreamBuilder.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/gl/DigitFont.h"

namespace engine::gl {

// Expects four corners in order around the edge, starting at first: 8 gives triangles 8, 9, 10 and
// 8, 10, 11.
void StreamBuilder::AddQuadIndices(uint32_t first) {
    const uint32_t quad[6] = {first, first + 1, first + 2, first, first + 2, first + 3};
    indices.insert(indices.end(), quad, quad + 6);
}

void StreamBuilder::AddParticles(const ParticleSystem& system, const Vector3& right,
                                 const Vector3& up) {
    const bool local = system.settings.simulationSpace == SimulationSpace::Local;
    const Matrix4& toWorld = system.Owner().LocalToWorld();
    const float stretch = system.settings.stretch;
    // Circling counts only in local space, so world-space particles stretch along their velocity
    // alone.
    const float orbit = local ? glm::radians(system.settings.orbitDegreesPerSecond) : 0.0f;
    const Vector3 toEye = glm::cross(right, up);
    for (const Particle& p : system.Particles()) {
        if (p.size <= 0 || p.color.a <= 0) continue;
        // The owner's matrix moves the centre, while the quad's width comes from the particle size
        // without the owner's scale.
        const Vector3 center = local ? Vector3(toWorld * Vector4(p.position, 1.0f)) : p.position;
        Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
        if (stretch > 0) {
            // Along the motion on screen: the velocity plus the circling, in the world.
            Vector3 motion = p.velocity + orbit * Vector3(-p.position.y, p.position.x, 0);
            // A w of 0 applies rotation and scale but leaves out the translation, as motion is a
            // direction.
            if (local) motion = Vector3(toWorld * Vector4(motion, 0.0f));
            const Vector3 side = glm::cross(motion, toEye);
            const float speed = glm::length(motion), sideLength = glm::length(side);
            // Motion straight at the viewer, or none, has no direction on screen; the plain
            // billboard axes stay and the divisions below avoid zero.
            if (sideLength > 1e-6f && speed > 1e-6f) {
                // Size 0.2, speed 4 and stretch 0.1 give a quad 0.6 long, so half of it, 0.3, goes
                // each way from the centre.
                u = motion / speed * ((p.size + speed * stretch) * 0.5f);
                r = side / sideLength * (p.size * 0.5f);
            }
        }
        const uint32_t color = PackColor(p.color);
        const auto first = static_cast<uint32_t>(vertices.size());
        vertices.push_back({center - r - u, {0, 0}, color});
        vertices.push_back({center + r - u, {1, 0}, color});
        vertices.push_back({center + r + u, {1, 1}, color});
        vertices.push_back({center - r + u, {0, 1}, color});
        AddQuadIndices(first);
    }
}

void StreamBuilder::AddTrail(const TrailRenderer& trail, const Vector3& eye, const Vector3& viewDir,
                             bool orthographic) {
    const int n = trail.PointCount();
    if (n < 2) return;
    float total = 0;
    for (int i = 1; i < n; ++i)
        total += glm::distance(trail.PointAt(i).position, trail.PointAt(i - 1).position);
    // The length divides every t below, so a trail whose points coincide is dropped here.
    if (total <= 1e-6f) return;

    // Walk from the newest point (the head, t = 0) to the oldest (t = 1).
    const auto first = static_cast<uint32_t>(vertices.size());
    // Used only until a point yields a valid side of its own.
    Vector3 side(0, 1, 0);
    float along = 0;
    for (int k = 0; k < n; ++k) {
        const int i = n - 1 - k;
        const Vector3 p = trail.PointAt(i).position;
        if (k > 0) along += glm::distance(p, trail.PointAt(i + 1).position);
        // The direction at a point spans its newer and older neighbours, which smooths the
        // corners. The clamps make the two ends use their single segment.
        const Vector3 prev = trail.PointAt(std::min(i + 1, n - 1)).position;
        const Vector3 next = trail.PointAt(std::max(i - 1, 0)).position;
        // Perspective needs a direction for each point; an orthographic view shares one.
        const Vector3 toEye = orthographic ? -viewDir : eye - p;
        const Vector3 s = glm::cross(prev - next, toEye);
        const float length = glm::length(s);
        if (length > 1e-8f) side = s / length;  // else keep the last good side
        // Measured by distance, not point count: segments of 1 and 3 put the middle point at t =
        // 0.25.
        const float t = along / total;
        const float halfWidth = Lerp(trail.startWidth, trail.endWidth, t) * 0.5f;
        const uint32_t color = PackColor(Lerp(trail.startColor, trail.endColor, t));
        vertices.push_back({p - side * halfWidth, {t, 0}, color});
        vertices.push_back({p + side * halfWidth, {t, 1}, color});
    }
    for (int k = 0; k + 1 < n; ++k) {
        // Each point pushed two vertices, minus side then plus side, so point k starts at first +
        // 2k and n points give n - 1 quads. With first = 10, the first quad is 10, 12, 13 and 10,
        // 13, 11.
        const uint32_t a = first + uint32_t(2 * k);
        const uint32_t quad[6] = {a, a + 2, a + 3, a, a + 3, a + 1};
        indices.insert(indices.end(), quad, quad + 6);
    }
}

void StreamBuilder::AddRect(float x0, float y0, float x1, float y1, uint32_t color) {
    const auto first = static_cast<uint32_t>(vertices.size());
    vertices.push_back({{x0, y0, 0}, {0, 0}, color});
    vertices.push_back({{x1, y0, 0}, {1, 0}, color});
    vertices.push_back({{x1, y1, 0}, {1, 1}, color});
    vertices.push_back({{x0, y1, 0}, {0, 1}, color});
    AddQuadIndices(first);
}

void StreamBuilder::AddText(const char* text, float x, float y, float scale, uint32_t color) {
    // Every character advances x by the same amount, whether or not it has lit pixels.
    for (const char* c = text; *c; ++c, x += DigitFont::kAdvance * scale) {
        for (int row = 0; row < DigitFont::kHeight; ++row) {
            const uint8_t bits = DigitFont::Row(*c, row);
            for (int col = 0; col < DigitFont::kWidth; ++col) {
                // Bit value 4 is the leftmost column, so a row of 5 (binary 101) lights columns 0
                // and 2. Each lit pixel becomes its own rectangle.
                if (!(bits & (4 >> col))) continue;
                const float px = x + col * scale, py = y + row * scale;
                AddRect(px, py, px + scale, py + scale, color);
            }
        }
    }
}

}  // namespace engine::gl

/*
 * Paints the effect images pixel by pixel from signed distances, which are negative inside a
 * shape. Paint walks the pixels and asks a shading function for each colour. The shading functions
 * turn distances into coverage with Cover and stack the layers from back to front with Over, so
 * the order of those calls decides what hides what.
 */
#include "game/ui/EffectTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"
#include "game/ui/TexturePaint.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector2;

// The square is 2 units wide, so at 64 pixels a side this is 0.03125.
constexpr float kPixel = 2.0f / EffectTextures::SIZE;  // one pixel in the [-1, 1] square

using paint::Ellipse;
using paint::Over;

float Cover(float d) {
    return paint::Cover(d, kPixel);
}

// Signed distance to a five-pointed star of outer radius r and inner ratio rf, a point up.
float Star5(Vector2 p, float r, float rf) {
    const Vector2 k1{0.809016994f, -0.587785252f}, k2{-k1.x, k1.y};
    // The mirror here and the two reflections below fold the plane onto one half of one point of
    // the star, so a single edge stands for all ten. Each reflection moves only points on the far
    // side of its line.
    p.x = std::abs(p.x);
    p -= 2 * std::max(glm::dot(k1, p), 0.0f) * k1;
    p -= 2 * std::max(glm::dot(k2, p), 0.0f) * k2;
    p.x = std::abs(p.x);
    p.y -= r;
    const Vector2 ba = rf * Vector2{-k1.y, k1.x} - Vector2{0, 1};
    const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
    // The sign tells the side of the edge, negative inside. For the centre with r 0.85 and rf 0.45
    // the result is about -0.38, the inner radius 0.85 * 0.45.
    const float s = p.y * ba.x - p.x * ba.y;
    return glm::length(p - ba * h) * (s < 0 ? -1.0f : 1.0f);
}

// Fills a texture from `shade(p)`, p in [-1, 1] with +y at the top row.
template <class F>
std::shared_ptr<engine::Texture> Paint(F&& shade) {
    constexpr int n = EffectTextures::SIZE;
    auto texture = std::make_shared<engine::Texture>(n, n);
    std::vector<uint8_t>& px = texture->Pixels();
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            // Samples pixel centres: column 0 gives x = -0.984 and column 63 gives 0.984. The y
            // axis is flipped, so row 0 lies at +0.984.
            const Vector2 p{(col + 0.5f) * kPixel - 1, 1 - (row + 0.5f) * kPixel};
            const Color c = shade(p);
            uint8_t* out = &px[size_t(row * n + col) * 4];
            const float channels[4] = {c.r, c.g, c.b, c.a};
            // Clamped before the conversion, since a value outside 0 to 255 would not fit the
            // byte. A channel of 0.5 becomes 128.
            for (int k = 0; k < 4; ++k)
                out[k] =
                    static_cast<uint8_t>(std::lround(std::clamp(channels[k], 0.0f, 1.0f) * 255));
        }
    return texture;
}

}  // namespace

std::shared_ptr<engine::Texture> EffectTextures::EmojiFace() {
    return Paint([](Vector2 p) {
        const float radius = 0.9f, rim = 0.07f;
        // Lighter at the top, warmer at the bottom: reads as a round face.
        const float t = std::clamp(0.5f - p.y * 0.5f, 0.0f, 1.0f);
        Color face = engine::Lerp(Color{1.0f, 0.92f, 0.38f, 1}, Color{1.0f, 0.72f, 0.1f, 1}, t);
        // A full disc in the rim colour comes first; the smaller face disc of radius 0.83 over it
        // leaves a ring 0.07 wide.
        Color c = Over({1, 1, 1, 0}, {0.85f, 0.45f, 0.05f, 1}, Cover(glm::length(p) - radius));
        c = Over(c, face, Cover(glm::length(p) - (radius - rim)));
        c = Over(c, {1, 1, 1, 1}, 0.5f * Cover(Ellipse(p, {-0.3f, 0.55f}, {0.22f, 0.1f})));
        const Color ink{0.3f, 0.14f, 0.04f, 1};
        for (float side : {-1.0f, 1.0f}) {
            c = Over(c, {1.0f, 0.45f, 0.5f, 1},
                     0.55f * Cover(Ellipse(p, {side * 0.55f, -0.18f}, {0.14f, 0.09f})));
            // Mirrored by side, whereas the glint's 0.04 shift below is not, so both glints sit to
            // the right of their eye's middle as if lit from one direction.
            c = Over(c, ink, Cover(Ellipse(p, {side * 0.3f, 0.18f}, {0.11f, 0.17f})));
            c = Over(c, {1, 1, 1, 1},
                     Cover(glm::length(p - Vector2{side * 0.3f + 0.04f, 0.26f}) - 0.045f));
        }
        // The smile: the lower part of a ring, with round ends.
        const Vector2 centre{0, 0.05f};
        const float mouthR = 0.5f, half = 0.05f;
        const Vector2 q = p - centre;
        const float angle = std::atan2(q.y, q.x);  // the arc spans -150° to -30°
        const float lo = -2.618f, hi = -0.524f;
        float d;
        // Within the span the distance is to the ring itself, so straight below the centre at 0.5
        // it is -0.05, fully in the ink. Elsewhere the nearer end point counts, which makes the
        // round ends.
        if (angle >= lo && angle <= hi) {
            d = std::abs(glm::length(q) - mouthR) - half;
        } else {
            const Vector2 a = mouthR * Vector2{std::cos(lo), std::sin(lo)};
            const Vector2 b = mouthR * Vector2{std::cos(hi), std::sin(hi)};
            d = std::min(glm::length(q - a), glm::length(q - b)) - half;
        }
        return Over(c, ink, Cover(d));
    });
}

std::shared_ptr<engine::Texture> EffectTextures::Star() {
    return Paint([](Vector2 p) {
        const float d = Star5(p, 0.85f, 0.45f);
        // Fades with distance from the edge: 0.45 at the outline, about 0.18 at 0.1 away. Inside
        // it is 0, as the star itself is laid over it.
        const float glow = d > 0 ? 0.45f * std::exp(-d * 9) : 0;
        Color c{1, 0.95f, 0.75f, glow};
        // Reaches 1 at 0.6 from the centre, so the tips at 0.85 are fully gold.
        const float heart = std::clamp(glm::length(p) / 0.6f, 0.0f, 1.0f);
        return Over(c, engine::Lerp(Color{1, 1, 1, 1}, Color{1, 0.9f, 0.55f, 1}, heart), Cover(d));
    });
}

}  // namespace game

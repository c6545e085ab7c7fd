#include "game/level/BodyFace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/softbody/ClothActor.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/ui/TexturePaint.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// The eyes' image: 2:1, drawn in units of half its height (x in -2..2, y in -1..1, +y up).
constexpr int kTexWidth = 128, kTexHeight = 64;
constexpr float kPixel = 2.0f / kTexHeight;
constexpr float kEyeX = 0.95f;  // each eye's centre from the middle
const Color kInk{0.12f, 0.13f, 0.26f, 1};

using paint::Ellipse;
using paint::Over;

float Cover(float d) {
    return paint::Cover(d, kPixel);
}

// An open eye: white with a dark rim, a big pupil looking up (ahead), a glint.
Color OpenEye(Vector2 p) {
    const Vector2 radii{0.78f, 0.92f};
    const float white = Ellipse(p, {0, 0}, radii);
    Color c = Over({kInk.r, kInk.g, kInk.b, 0}, kInk, Cover(white - 0.07f));
    c = Over(c, {1, 1, 1, 1}, Cover(white));
    const Vector2 pupil{0.06f, 0.3f};
    const float pupilD = std::max(glm::length(p - pupil) - 0.46f, white);
    c = Over(c, kInk, Cover(pupilD));
    c = Over(c, {1, 1, 1, 1}, Cover(glm::length(p - (pupil + Vector2{0.17f, 0.2f})) - 0.14f));
    return c;
}

// A shut eye: a dark curved lid line, bowed down, with round ends.
Color ShutEye(Vector2 p) {
    const Vector2 centre{0, 0.55f};
    const float radius = 0.75f, half = 0.09f;
    const Vector2 q = p - centre;
    const float angle = std::atan2(q.y, q.x);
    const float lo = -2.45f, hi = -0.69f;
    float d;
    if (angle >= lo && angle <= hi) {
        d = std::abs(glm::length(q) - radius) - half;
    } else {
        const Vector2 a = radius * Vector2{std::cos(lo), std::sin(lo)};
        const Vector2 b = radius * Vector2{std::cos(hi), std::sin(hi)};
        d = std::min(glm::length(q - a), glm::length(q - b)) - half;
    }
    return Over({kInk.r, kInk.g, kInk.b, 0}, kInk, Cover(d));
}

std::shared_ptr<engine::Texture> PaintEyes(bool shut) {
    auto texture = std::make_shared<engine::Texture>(kTexWidth, kTexHeight);
    std::vector<uint8_t>& px = texture->Pixels();
    for (int row = 0; row < kTexHeight; ++row)
        for (int col = 0; col < kTexWidth; ++col) {
            const Vector2 p{(col + 0.5f) * kPixel - 2, 1 - (row + 0.5f) * kPixel};
            // Each half of the image holds one eye.
            const Vector2 local{p.x < 0 ? p.x + kEyeX : p.x - kEyeX, p.y};
            const Color c = shut ? ShutEye(local) : OpenEye(local);
            uint8_t* out = &px[(size_t(row) * kTexWidth + col) * 4];
            const float rgba[4] = {c.r, c.g, c.b, c.a};
            for (int k = 0; k < 4; ++k)
                out[k] = uint8_t(std::lround(std::clamp(rgba[k], 0.0f, 1.0f) * 255));
        }
    return texture;
}

}  // namespace

BodyFace* BodyFace::AddTo(engine::SceneObject& body, std::shared_ptr<engine::Texture> open,
                          std::shared_ptr<engine::Texture> shut) {
    engine::SceneObject* face = body.CreateChild(NAME);
    face->SetLayer(body.Layer());
    face->AddComponent<engine::SpriteRenderer>()->sprite = open;
    auto* eyes = face->AddComponent<BodyFace>();
    eyes->_open = std::move(open);
    eyes->_closed = std::move(shut);
    return eyes;
}

void BodyFace::SetCover(engine::ParticleSystem* cover) {
    _cover = cover;
}

std::shared_ptr<engine::Texture> BodyFace::EyesTexture(bool shut) {
    // Shared by every face: the two images never change.
    static const std::shared_ptr<engine::Texture> open = PaintEyes(false);
    static const std::shared_ptr<engine::Texture> closed = PaintEyes(true);
    return shut ? closed : open;
}

void BodyFace::Awake() {
    _open = EyesTexture(false);
    _closed = EyesTexture(true);
    _sprite = GetComponent<engine::SpriteRenderer>();
    _body = GetComponentInParent<engine::ClothActor>();
    if (engine::SpriteRenderer* sprite = _sprite.Get()) {
        sprite->color = Color{0, 0, 0, 0};  // shown once placed
        sprite->sortingOrder = -1;          // under the effects drawn over the body
    }
}

// The perspective camera drawn last among those that see the face's layer.
const engine::Camera* BodyFace::ViewingCamera() const {
    const engine::Camera* best = nullptr;
    const int layer = Owner().Layer();
    for (const engine::Camera* c : GetEngine().Module<engine::RenderWorld>().Cameras()) {
        if (c->Orthographic() || layer < 0 || layer >= 32 || !(c->CullingMask() >> layer & 1u))
            continue;
        if (!best || c->Depth() > best->Depth()) best = c;
    }
    return best;
}

void BodyFace::LateUpdate() {
    engine::SpriteRenderer* sprite = _sprite.Get();
    if (!sprite) return;
    AdvanceBlink(GetTime().DeltaTime());
    const engine::ClothActor* body = _body.Get();
    const engine::Camera* camera = ViewingCamera();
    const engine::ParticleSystem* cover = _cover.Get();
    if (!body || body->Positions().empty() || !camera || (cover && cover->ParticleCount() > 0)) {
        sprite->color = Color{0, 0, 0, 0};
        return;
    }
    Place(*body, camera->Owner().Position());
    // A blink: the open eyes squint over its first third, the lids show in the middle third, and
    // the eyes open again over the last.
    bool shut = false;
    if (_blinkLeft > 0) {
        const float t = 3 * (1 - _blinkLeft / BLINK_SECONDS);  // 0 .. 3 over the blink
        shut = t >= 1 && t < 2;
        if (!shut) sprite->size.y *= 1 - 0.6f * (t < 1 ? t : 3 - t);
    }
    sprite->sprite = shut ? _closed : _open;
    sprite->color = Color::White();
}

void BodyFace::Place(const engine::ClothActor& body, const Vector3& eye) {
    const engine::Bounds bounds = body.WorldBounds();
    const Vector3 centre = bounds.Center();
    const Vector3 up{0, 1, 0};
    Vector3 toCamera = eye - centre;
    toCamera.y = 0;
    toCamera = glm::length(toCamera) > 1e-4f ? glm::normalize(toCamera) : Vector3{0, 0, -1};
    const Vector3 dir = glm::normalize(toCamera + up * RAISE);
    // The skin along dir: the farthest particle that way from the centre.
    float reach = 0;
    for (const Vector3& p : body.Positions())
        reach = std::max(reach, glm::dot(p - centre, dir));
    // The quad's normal is dir (pointing into the body, so its +X is right as the camera sees
    // it), its up the sky's direction in the tangent plane.
    const Vector3 z = -dir;
    const Vector3 y = glm::normalize(up - dir * glm::dot(up, dir));
    const Vector3 x = glm::cross(y, z);
    Owner().SetPosition(centre + dir * (reach + LIFT));
    Owner().SetRotation(glm::quat_cast(glm::mat3(x, y, z)));
    const float width = WIDTH * std::min(bounds.Size().x, bounds.Size().z * 1.2f);
    Owner().SetLocalScale({1, 1, 1});
    _sprite->size = Vector2{width, width * 0.5f};
}

void BodyFace::AdvanceBlink(float dt) {
    if (_blinkLeft > 0) {
        _blinkLeft -= dt;
        return;
    }
    _untilBlink -= dt;
    if (_untilBlink > 0) return;
    _blinkLeft = BLINK_SECONDS;
    _gap = (_gap + 1) % 3;
    _untilBlink = BLINK_GAPS[_gap];
}

}  // namespace game

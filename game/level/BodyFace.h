// BodyFace: the body's two eyes. One textured quad (one draw) on a child of the body, placed every
// LateUpdate on the skin on the side the camera sees, a little above the middle: the surface point
// is the soft body's farthest particle along that direction from the centre, so squashed or
// deflated the eyes stay on the skin. The quad lies in the tangent plane there (outside a convex
// body, never inside it), its up towards the sky; the pupils look up the screen, along the road.
// The eyes blink (squint, shut lids, open again, in BLINK_SECONDS) every few seconds on a fixed
// rhythm, and hide while the hop's emoji is shown over the body.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class ClothActor;
class ParticleSystem;
class SpriteRenderer;
class Texture;
}  // namespace engine

namespace game {

class BodyFace : public engine::Component {
public:
    static constexpr const char* NAME = "Face";
    static constexpr float WIDTH = 0.62f;  // the quad's width over the body's width
    static constexpr float RAISE = 0.5f;   // upward tilt of the eyes' direction (tangent)
    static constexpr float LIFT = 0.015f;  // world units off the skin
    static constexpr float BLINK_SECONDS = 0.15f;
    static constexpr float BLINK_GAPS[3] = {2.6f, 3.4f, 4.1f};  // seconds between blinks, cycled

    /// Adds the eyes as child NAME of `body` (a soft body with a ClothActor), drawn with the
    /// open and shut images of EyesTexture (shared by the caller's bodies).
    static BodyFace* AddTo(engine::SceneObject& body, std::shared_ptr<engine::Texture> open,
                           std::shared_ptr<engine::Texture> shut);

    /// A new image of the eyes (2:1, transparent around them), open or shut.
    static std::shared_ptr<engine::Texture> EyesTexture(bool shut);
    /// The effect whose live particles hide the eyes (the hop's emoji); null: never hidden.
    void SetCover(engine::ParticleSystem* cover);

    void Awake() override;
    void LateUpdate() override;

private:
    const engine::Camera* ViewingCamera() const;
    void Place(const engine::ClothActor& body, const engine::Vector3& eye);
    void AdvanceBlink(float dt);

    engine::Ref<engine::SpriteRenderer> _sprite;
    engine::Ref<engine::ClothActor> _body;
    engine::Ref<engine::ParticleSystem> _cover;
    std::shared_ptr<engine::Texture> _open, _closed;
    float _untilBlink = BLINK_GAPS[0];  // seconds until the next blink starts
    float _blinkLeft = 0;               // seconds of the current blink left
    int _gap = 0;                       // index into BLINK_GAPS of the next gap
};

}  // namespace game

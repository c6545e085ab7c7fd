// CameraManager: owns the scene's cameras and takes the view through the phases of the game:
// the home, play, goal and drop framings (tweens of the virtual player camera's rotation and of
// its transposer's follow offset), the fades to and from black of the full-view cover, and the
// sky colour of each level (which also fills the sides of a window wider than the game). The scene
// builder wires the references (Wire); without them (flow tests) the framings are only recorded and
// the fades run on the manager's own cover alpha.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/app/Element.h"
#include "game/ui/SkyPalette.h"

namespace engine {
class Camera;
class ClothActor;
class SceneObject;
class MeshRenderer;
class SpriteRenderer;
class Transposer;
class VirtualCamera;
}  // namespace engine

namespace game {

class CameraManager : public Element {
public:
    static constexpr float FALL_LAG = 0.6f;  // seconds for the camera to take on 63% of a fall
    /// The scene's references; every one may be null. The manager does not own them.
    struct Wiring {
        engine::Camera* mainCamera = nullptr;                  // draws the 3D world and the cover
        engine::Camera* uiCamera = nullptr;                    // draws the UI canvas
        engine::VirtualCamera* virtualPlayerCamera = nullptr;  // with a Transposer
        engine::SpriteRenderer* coverFadeout = nullptr;        // fullView, on a main-camera layer
        engine::MeshRenderer* skyRenderer = nullptr;           // Sky material
        std::vector<engine::Color> skyColors;                  // empty: SkyPalette::Colors()
    };
    /// Sets the references. Call while building the scene, so that Start finds the cover.
    void Wire(const Wiring& wiring);

    engine::Camera* MainCamera() const { return _mainCamera.Get(); }
    engine::Camera* UICamera() const { return _uiCamera.Get(); }

    /// Home framing: snap onto the target, rotation and offset ease to home over 1 s, the level's
    /// sky colour (its file's sky index, else its number's turn in the palette), and the cover
    /// fades out.
    void ChangeToHomeMode();
    /// Play framing: rotation over 2 s, offset over 1 s.
    void ChangeToPlayMode();
    /// Goal framing: offset only, over 2 s.
    void ChangeToGoalMode();
    /// Drop framing: offset only, over 2 s.
    void ChangeToDropMode();
    /// Nothing changes.
    void ChangeToEndMode();
    /// After a drop: the virtual camera follows a point that starts at its target and takes on a
    /// growing share of `body`'s way (1 - e^(-t / FALL_LAG)), so the body sinks down the drop
    /// framing below its burst instead of leaving the view at once. The next home or play framing
    /// follows the player's target again.
    void FollowFall(engine::ClothActor& body);
    /// Cover fades in to black over 0.5 s, then `onComplete` (may be empty). Replaces a running
    /// fade, whose callback then never runs.
    void FadeInToBlack(std::function<void()> onComplete);
    /// Cover fades out over 0.5 s, is disabled and the main camera draws first again (depth -1),
    /// then `onComplete` (may be empty). Replaces a running fade, whose callback then never runs.
    void FadeOutFromBlack(std::function<void()> onComplete);

    /// The last framing asked for ("home", "play", "goal", "drop", "end"); empty before the first.
    const std::string& Framing() const { return _framing; }
    /// The cover's alpha: 1 is black.
    float CoverAlpha() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CacheAndSetDepth();
    void SetCoverAlpha(float alpha);
    void SetMainCameraDepth(float depth);
    void TweenRotation(const engine::Vector3& euler, float duration);
    void TweenFollowOffset(const engine::Vector3& offset, float duration);
    void ApplySkyColor();
    /// Moves the fall target with `body` every frame while the camera follows it.
    engine::Routine FollowFallRoutine(engine::Vector3 start, engine::Ref<engine::ClothActor> body);
    /// The virtual camera follows the player's target again after FollowFall.
    void RestoreFollow();
    /// Kills the cover's tweens, enables it and tweens its alpha to `alpha`.
    void Fade(float alpha, bool fadeOut, std::function<void()> onComplete);

    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<engine::Camera> _uiCamera;
    engine::Ref<engine::VirtualCamera> _virtualPlayerCamera;
    engine::Ref<engine::SpriteRenderer> _coverFadeout;
    engine::Ref<engine::MeshRenderer> _skyRenderer;
    std::vector<engine::Color> _skyColors = SkyPalette::Colors();  // by sky index, cyclic
    engine::Ref<engine::Transposer> _playerTransposer;             // found at creation
    engine::Ref<engine::SceneObject> _fallTarget;    // what the camera follows after a drop
    engine::Ref<engine::SceneObject> _playerFollow;  // the target before FollowFall
    std::string _framing;
    float _coverAlpha = 1.0f;  // used while no cover is wired
    bool _awake = false;
};

}  // namespace game

/*
 * Drives one virtual camera, one cover sprite and the sky material through the phases of the game.
 * Each framing records its name and, apart from the end one, starts tweens; the home and play
 * framings first undo what FollowFall did to the camera's target. Both fades go through Fade,
 * which shares one tween target so that a new fade replaces the old one. The main camera's depth
 * follows the cover: 1 while it may be visible, -1 once it has cleared. References are fetched and
 * tested at use, so a scene that wires only some of them still works through the framings.
 */
#include "game/ui/CameraManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/camera/Transposer.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/softbody/ClothActor.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenEngine.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/flow/Game.h"
#include "game/level/Level.h"
#include "game/level/LevelManager.h"

namespace game {
namespace {

constexpr float kFadeSeconds = 0.5f;

}  // namespace

void CameraManager::Wire(const Wiring& wiring) {
    _mainCamera = wiring.mainCamera;
    _uiCamera = wiring.uiCamera;
    _virtualPlayerCamera = wiring.virtualPlayerCamera;
    _coverFadeout = wiring.coverFadeout;
    _skyRenderer = wiring.skyRenderer;
    // An empty list keeps the colours already held, so the default palette survives a wiring that
    // names none.
    if (!wiring.skyColors.empty()) _skyColors = wiring.skyColors;
    // Before creation this is left to Awake. Afterwards the transposer has to be looked up again,
    // since it belongs to the virtual camera that was just replaced.
    if (_awake) CacheAndSetDepth();
}

void CameraManager::Awake() {
    _awake = true;
    CacheAndSetDepth();
}

void CameraManager::Start() {
    // The game starts behind a black cover.
    if (engine::SpriteRenderer* cover = _coverFadeout.Get()) cover->color = engine::Color::Black();
    // Kept in step with the cover, so CoverAlpha also reports black when no cover is wired.
    _coverAlpha = 1.0f;
}

void CameraManager::CacheAndSetDepth() {
    engine::VirtualCamera* vcam = _virtualPlayerCamera.Get();
    _playerTransposer = vcam ? vcam->GetComponent<engine::Transposer>() : nullptr;
    if (vcam && !_playerTransposer)
        engine::LogWarning("CameraManager: the virtual player camera '{}' has no Transposer",
                           vcam->Owner().Name());
    SetMainCameraDepth(1);
}

void CameraManager::OnDestroy() {
    // The fade's accessors and completion step use this manager: they must not outlive it.
    const engine::SpriteRenderer* cover = _coverFadeout.Get();
    // The target must be chosen exactly as in Fade, or the kill would miss the running tween.
    GetEngine().Tweens().Kill(cover ? static_cast<const engine::Object*>(cover) : this);
}

float CameraManager::CoverAlpha() const {
    const engine::SpriteRenderer* cover = _coverFadeout.Get();
    // The sprite's own alpha wins when there is a cover; the stored copy only stands in for it.
    return cover ? cover->color.a : _coverAlpha;
}

void CameraManager::SetCoverAlpha(float alpha) {
    _coverAlpha = alpha;
    if (engine::SpriteRenderer* cover = _coverFadeout.Get()) cover->color.a = alpha;
}

void CameraManager::SetMainCameraDepth(float depth) {
    if (engine::Camera* camera = _mainCamera.Get()) camera->SetDepth(depth);
}

void CameraManager::ChangeToHomeMode() {
    _framing = "home";
    // Comes before the snap below, so that the camera lands on the player's target and not on the
    // point left over from a fall.
    RestoreFollow();
    engine::VirtualCamera* vcam = _virtualPlayerCamera.Get();
    if (vcam) {
        // Land on the newly built player at once, then ease to the home framing.
        vcam->InvalidatePreviousState();
        // Stops a rotation still running from another framing, such as the 2 s turn of play mode,
        // before the home rotation starts on the same object.
        GetEngine().Tweens().Kill(&vcam->Owner());
    }
    TweenRotation({35, -50, 0}, 1);
    TweenFollowOffset({4.66f, 3, -3.9f}, 1);
    ApplySkyColor();
    FadeOutFromBlack(nullptr);
}

void CameraManager::ChangeToPlayMode() {
    _framing = "play";
    RestoreFollow();
    TweenRotation({26, -27.5f, 0}, 2);
    TweenFollowOffset({2.86f, 4, -5.18f}, 1);
}

void CameraManager::ChangeToGoalMode() {
    _framing = "goal";
    TweenFollowOffset({2.86f, 5.23f, -5.75f}, 2);
}

void CameraManager::ChangeToDropMode() {
    _framing = "drop";
    TweenFollowOffset({2.86f, 3.5f, -5.75f}, 2);
}

void CameraManager::ChangeToEndMode() {
    _framing = "end";
}

void CameraManager::FollowFall(engine::ClothActor& body) {
    engine::VirtualCamera* vcam = _virtualPlayerCamera.Get();
    engine::SceneObject* follow = vcam ? vcam->Follow() : nullptr;
    if (!follow) return;
    // The point is created on the first fall and reused by later ones.
    if (!_fallTarget) _fallTarget = Owner().CreateChild("FallTarget");
    // When the camera already follows the fall point, the remembered player target must stay;
    // overwriting it would make RestoreFollow return to the fall point.
    if (follow != _fallTarget.Get()) _playerFollow = follow;
    // Placed on the old target before the camera switches to it, so the change of target causes no
    // jump.
    _fallTarget->SetPosition(follow->Position());
    vcam->SetFollow(_fallTarget.Get());
    StartRoutine(
        FollowFallRoutine(_fallTarget->Position(), engine::Ref<engine::ClothActor>(&body)));
}

engine::Routine CameraManager::FollowFallRoutine(engine::Vector3 start,
                                                 engine::Ref<engine::ClothActor> watched) {
    // Becomes false as soon as RestoreFollow or another caller gives the camera a different
    // target, which ends the loop below.
    auto following = [this] {
        const engine::VirtualCamera* vcam = _virtualPlayerCamera.Get();
        return _fallTarget && vcam && vcam->Follow() == _fallTarget.Get();
    };
    // First the camera holds, so the burst stays in view; then it takes on more and more of the
    // body's way, so the body never leaves the view.
    const engine::Vector3 from = watched->CenterOfMass();
    float seconds = 0;
    while (watched && following()) {
        // The share starts at 0 and nears 1 without reaching it: about 0.63 after 0.6 s and 0.95
        // after 1.8 s. For a body that has sunk 10 units by 0.6 s, the point has sunk about 6.3.
        // The offset is taken from the fixed start each frame, so no error builds up.
        const float share = 1 - std::exp(-seconds / FALL_LAG);
        _fallTarget->SetPosition(start + (watched->CenterOfMass() - from) * share);
        co_await engine::WaitForNextFrame{};
        // Added after the wait, so the first pass uses a share of exactly 0 and leaves the point
        // at its start.
        seconds += GetTime().DeltaTime();
    }
}

void CameraManager::RestoreFollow() {
    engine::VirtualCamera* vcam = _virtualPlayerCamera.Get();
    // Acts only while the camera is on the fall point, so calling it from a framing without a
    // preceding fall changes nothing.
    if (vcam && _playerFollow && vcam->Follow() == _fallTarget.Get())
        vcam->SetFollow(_playerFollow.Get());
}

void CameraManager::TweenRotation(const engine::Vector3& euler, float duration) {
    engine::VirtualCamera* vcam = _virtualPlayerCamera.Get();
    if (!vcam) return;
    GetEngine()
        .Tweens()
        .LocalRotate(&vcam->Owner(), euler, duration)
        .SetEase(engine::Ease::OutQuad);
}

void CameraManager::TweenFollowOffset(const engine::Vector3& offset, float duration) {
    engine::Transposer* t = _playerTransposer.Get();
    if (!t) return;
    // Targets the transposer (not its object), so killing the transform's tweens keeps it.
    GetEngine()
        .Tweens()
        .To([t] { return t->FollowOffset(); }, [t](engine::Vector3 v) { t->SetFollowOffset(v); },
            offset, duration)
        .SetTarget(t)
        .SetEase(engine::Ease::OutQuad);
}

void CameraManager::ApplySkyColor() {
    engine::MeshRenderer* sky = _skyRenderer.Get();
    if (!sky || _skyColors.empty()) return;
    // Tested before GetMaterial is called below. Leaving here also keeps the old side colour, so
    // the sides still match the unchanged sky.
    if (!sky->SharedMaterial()) {
        engine::LogWarning("CameraManager: the sky renderer '{}' has no material; sky unchanged",
                           sky->Owner().Name());
        return;
    }
    // The level file's sky index when it names one, else the level number's turn; both cyclic.
    const int n = static_cast<int>(_skyColors.size());
    const Level* level = App().Manager().HasLevel() ? App().Manager().Level().Current() : nullptr;
    const std::optional<int> fromFile = level ? level->SkyIndex() : std::nullopt;
    const int turn = fromFile ? *fromFile : App().Model().Game().CurrentLevel() - 1;
    // In C++ the remainder of a negative number is not positive, hence the second step. With 5
    // colours, turn 7 gives 2, and turn -1 gives -1, then 4, the last colour. Level 1 without an
    // index in its file has turn 0 and takes the first.
    const engine::Color& color = _skyColors[(turn % n + n) % n];
    engine::Material& material = sky->GetMaterial();
    material.SetColor("_TopColor", color);
    material.SetColor("_MidColor", color);
    // The sides of a window wider than the game continue the sky.
    GetEngine().Module<engine::RenderWorld>().sidesColor = color;
}

void CameraManager::FadeInToBlack(std::function<void()> onComplete) {
    Fade(1.0f, false, std::move(onComplete));
}

void CameraManager::FadeOutFromBlack(std::function<void()> onComplete) {
    Fade(0.0f, true, std::move(onComplete));
}

void CameraManager::Fade(float alpha, bool fadeOut, std::function<void()> onComplete) {
    engine::TweenEngine& tweens = GetEngine().Tweens();
    engine::SpriteRenderer* cover = _coverFadeout.Get();
    // The cover (or, unwired, this manager) is the tweens' target, so a new fade kills the old
    // one together with its completion step.
    const engine::Object* target = cover ? static_cast<const engine::Object*>(cover) : this;
    // Raised before the cover is enabled and kept for the whole fade; only the end of a fade-out
    // lowers it again.
    SetMainCameraDepth(1);
    tweens.Kill(target);
    if (cover) cover->SetEnabled(true);

    // The getter reads the present alpha, so a fade that replaces another carries on from where
    // that one stood. The duration stays 0.5 s however little is left to cover.
    engine::Tween tween = tweens.To([this] { return CoverAlpha(); },
                                    [this](float a) { SetCoverAlpha(a); }, alpha, kFadeSeconds);
    tween.SetTarget(target).SetEase(fadeOut ? engine::Ease::OutQuad : engine::Ease::InQuad);

    const auto clear = [this, fadeOut] {
        // After a fade to black the cover stays enabled and the depth stays 1, holding the view
        // black until a fade-out follows.
        if (!fadeOut) return;
        // Clear again: the cover goes away and the main camera draws first.
        if (engine::SpriteRenderer* c = _coverFadeout.Get()) c->SetEnabled(false);
        SetMainCameraDepth(-1);
    };
    // The clearing step goes first, so the caller's callback finds the cover already off and may
    // start another fade without having it undone.
    tween.OnComplete(clear, std::move(onComplete));
}

}  // namespace game

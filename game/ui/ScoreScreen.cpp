#include "game/ui/ScoreScreen.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/ObjectPool.h"
#include "game/ui/CameraManager.h"

namespace game {
namespace {

constexpr float kAnchorHeight = 2.2f;  // world units above the anchor
constexpr float kRise = 20;            // canvas units

}  // namespace

ScoreScreen::LabelStyle ScoreScreen::StyleFor(float point) {
    LabelStyle style;
    style.points = static_cast<int>(std::nearbyint(point));  // halves to even
    if (style.points == 100) {
        style.fontSize = 100;
        style.timeFactor = 2;
    }
    return style;
}

void ScoreScreen::Show() {
    if (IsView()) return;
    BasicScreen::Show();
    FadeContainer(1, 0.5f, engine::Ease::InQuad);
}

void ScoreScreen::Hide() {
    if (!IsView()) return;
    BasicScreen::Hide();
    FadeContainer(0, 0.2f, engine::Ease::InOutQuad);
}

void ScoreScreen::OnUpdateScorePoint(float point) {
    ++_received;
    engine::SceneObject* anchor = _hitAnchor.Get();
    engine::SceneObject* container = _container.Get();
    engine::RectTransform* containerRect = _containerRectTransform.Get();
    if (!anchor || !container || !containerRect) return;
    Manager& managers = App().Manager();
    const engine::Camera* camera = managers.Camera().MainCamera();
    const engine::Canvas* canvas = containerRect->GetCanvas();
    if (!camera || !canvas) return;

    // World -> viewport -> screen pixels -> canvas units -> the container's layout space.
    const engine::Vector3 viewport =
        camera->WorldToViewportPoint(anchor->Position() + engine::Vector3(0, kAnchorHeight, 0));
    if (viewport.z <= 0) return;  // behind the camera: nowhere to show it
    const engine::Vector2 screen = engine::Vector2(viewport.x, viewport.y) * canvas->ScreenSize();
    const engine::Vector2 local =
        containerRect->FromCanvas(canvas->ScreenToCanvas(screen)) - containerRect->Rect().Center();

    ObjectPool& pool = managers.ObjectPool();
    engine::SceneObject* label = pool.GetObjectForType("ScorePopup", true);
    if (!label) return;
    auto* rect = label->GetComponent<engine::RectTransform>();
    auto* text = label->GetComponent<engine::Text>();
    if (!rect || !text) {
        pool.PoolObject(label);
        return;
    }
    engine::TweenEngine& tweens = Tweens();
    // A label back from the pool may still carry the tail of its last fade.
    tweens.Kill(label);
    tweens.Kill(rect);
    tweens.Kill(text);
    label->SetParent(container, false);
    label->SetLocalScale({0, 0, 1});
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->anchoredPosition = local;
    label->SetLocalPosition({label->LocalPosition().x, label->LocalPosition().y, 0});

    const LabelStyle style = StyleFor(point);
    const float c = style.timeFactor;
    text->color.a = 1;
    text->fontSize = style.fontSize;
    std::string caption = "+";
    caption += std::to_string(style.points);
    text->SetText(caption);

    const float delay = GetEngine().GetRandom().Range(0.0f, 0.5f);
    engine::ui_tween::Fade(tweens, text, 0, 0.3f * c)
        .SetEase(engine::Ease::InCubic)
        .SetDelay(delay + 0.1f);
    // The tween dies with its target (the label's rect) without completing, so the label is
    // alive when this runs; two plain pointers keep the callback within std::function's own
    // storage: a popup allocates nothing.
    engine::ui_tween::AnchorPosY(tweens, rect, kRise, 0.35f * c)
        .SetRelative()
        .SetEase(engine::Ease::InQuad)
        .SetDelay(delay)
        .OnComplete([this, label] { App().Manager().ObjectPool().PoolObject(label); });
    tweens.Scale(label, engine::Vector3(1.5f, 1.5f, 1), 0.3f * c)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(delay);
}

}  // namespace game

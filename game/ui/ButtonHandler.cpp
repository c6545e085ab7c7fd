/*
 * Answers presses on one button with a colour change, a scale tween and a sound, and undoes the
 * look with a haptic tap on release. Awake has to run before any pointer event, because both
 * handlers go through Usable, which refuses while no button is cached. The two handlers run the
 * same steps with opposite values: background, SetSize, SetColor, then an overridable feedback
 * call.
 */
#include "game/ui/ButtonHandler.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/Manager.h"
#include "game/ui/HapticManager.h"
#include "game/ui/SoundManager.h"

namespace game {

void ButtonHandler::Awake() {
    _button = GetComponent<engine::Button>();
    _image = GetComponent<engine::Image>();
}

bool ButtonHandler::Usable() const {
    const engine::Button* button = _button.Get();
    return IsActiveAndEnabled() && button && button->IsInteractable();
}

void ButtonHandler::OnPointerDown(const engine::PointerEventData& /*data*/) {
    if (!Usable()) return;
    if (engine::Image* image = _image.Get()) image->color = pressedBgColor;
    SetSize(pressedSize);
    SetColor(pressedContentColor);
    PlayPressSound();
}

void ButtonHandler::OnPointerUp(const engine::PointerEventData& /*data*/) {
    if (!Usable()) return;
    if (engine::Image* image = _image.Get()) image->color = nomalBgColor;
    SetSize(nomalSize);
    SetColor(nomalContentColor);
    TriggerReleaseHaptic();
}

void ButtonHandler::SetSize(const engine::Vector2& size) {
    engine::TweenEngine& tweens = GetEngine().Tweens();
    // A release within 0.15 s of the press would otherwise leave two tweens pulling the same scale
    // towards different sizes.
    tweens.Kill(&Owner());
    // z keeps 1: a flat UI object needs no depth scale, and 0 would make its pose singular.
    tweens.Scale(&Owner(), engine::Vector3(size.x, size.y, 1), 0.15f)
        .SetEase(engine::Ease::OutQuad);
}

void ButtonHandler::SetColor(const engine::Color& color) {
    // Without a target the content keeps its colours, while the background and the scale still
    // react.
    if (!target) return;
    const engine::SceneObject& root = target->Owner();
    for (engine::Graphic* graphic : root.GetComponentsInChildren<engine::Graphic>()) {
        if (!graphic->IsActiveAndEnabled()) continue;
        if (graphic->Owner().Name() == root.Name()) continue;
        if (std::ranges::find(ignoreMaskableGraphic, graphic) != ignoreMaskableGraphic.end())
            continue;
        // A text is a graphic too, so this loop meets it. It is left to the loop below, which
        // checks the separate ignore list for texts; coloured here, an ignored text would change
        // anyway.
        if (dynamic_cast<engine::Text*>(graphic)) continue;
        graphic->color = color;
    }
    for (engine::Text* text : root.GetComponentsInChildren<engine::Text>()) {
        if (!text->IsActiveAndEnabled()) continue;
        if (std::ranges::find(ignoreTextGraphic, text) != ignoreTextGraphic.end()) continue;
        text->color = color;
    }
}

// Both only when the scene has the manager (a screen may be used on its own).
void ButtonHandler::PlayPressSound() {
    const Manager* managers = Manager::Instance(GetScene());
    if (managers) managers->PlaySound(SoundCategory::ButtonDown);
}

void ButtonHandler::TriggerReleaseHaptic() {
    const Manager* managers = Manager::Instance(GetScene());
    if (managers && managers->HasHaptic()) managers->Haptic().Trigger(ImpactFeedback::Light);
}

}  // namespace game

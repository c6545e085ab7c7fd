/*
 * Runs a screen's life cycle around a container object and its canvas group. Awake builds the
 * content and leaves it hidden; Show and Hide switch the logical state, listeners and running
 * fades; EnableContainer and FadeContainer handle what is seen. Hide leaves the container active,
 * so a fade-out can still be drawn before EnableContainer(false) turns it off.
 */
#include "game/ui/BasicScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/services/LocalizationManager.h"

namespace game {

void BasicScreen::Awake() {
    engine::SceneObject* container = _container.Get();
    if (container) {
        container->SetActive(true);
        _containerRectTransform = container->GetComponent<engine::RectTransform>();
        _canvasGroupContainer = container->GetComponent<engine::CanvasGroup>();
        if (engine::CanvasGroup* group = _canvasGroupContainer.Get()) {
            group->alpha = 0;
            group->blocksRaycasts = false;
        } else {
            engine::LogWarning("Canvas Group Component is not exist !! : {}", container->Name());
        }
    }
    // Runs while the container is still active and also when there is none; only afterwards is the
    // container switched off.
    Generate();
    if (container) container->SetActive(false);
}

void BasicScreen::OnDestroy() {
    // The listener captures this, so it must go even when the screen is destroyed without a Hide.
    if (_languageListener != 0) LocalizationManager::OnChangeLanguage.Remove(_languageListener);
    _languageListener = 0;
}

void BasicScreen::Show() {
    if (_isView) return;
    Register();
    if (EnableLocalization && _languageListener == 0)
        _languageListener =
            LocalizationManager::OnChangeLanguage.Add([this] { OnChangeLanguage(); });
    // Data and text are refreshed before the container is activated, so stale content is not
    // shown.
    SetDataRaw();
    SetTextRaw();
    _isView = true;
    if (engine::SceneObject* container = _container.Get()) container->SetActive(true);
    // Stops a fade-out still running from an earlier hide, which would otherwise go on lowering
    // the alpha. Show does not raise the alpha itself.
    if (engine::CanvasGroup* group = _canvasGroupContainer.Get()) Tweens().Kill(group);
}

void BasicScreen::Hide() {
    if (!_isView) return;
    _isView = false;
    UnRegister();
    if (_languageListener != 0) {
        LocalizationManager::OnChangeLanguage.Remove(_languageListener);
        _languageListener = 0;
    }
    if (engine::CanvasGroup* group = _canvasGroupContainer.Get()) Tweens().Kill(group);
}

void BasicScreen::EnableContainer(bool on) {
    engine::CanvasGroup* group = _canvasGroupContainer.Get();
    if (on) {
        if (group) {
            group->alpha = 1;
            group->blocksRaycasts = true;
        }
        // The container is not activated here, so this relies on Show having done so.
        return;
    }
    if (engine::SceneObject* container = _container.Get()) container->SetActive(false);
    if (group) {
        group->alpha = 0;
        group->blocksRaycasts = false;
    }
}

void BasicScreen::SetDataRaw() {
    if (!IsDataDirtyFlag) return;
    SetData();
    // Cleared after SetData, so an exception leaves the data dirty; a flag raised inside SetData
    // is cleared as well.
    IsDataDirtyFlag = false;
}

void BasicScreen::SetTextRaw() {
    const engine::SystemLanguage current = LocalizationManager::CurrentLanguage();
    // Comparing with the last language used means a change made while the screen was hidden is
    // picked up at the next Show.
    if (_currentLanguage == current) return;
    SetText();
    _currentLanguage = current;
}

engine::TweenEngine& BasicScreen::Tweens() const {
    return GetEngine().Tweens();
}

std::string BasicScreen::GetText(LocalizationDataGroup group, std::string_view id) const {
    return App().Manager().Localization().GetText(group, id);
}

void BasicScreen::FadeContainer(float alpha, float duration, engine::Ease ease, float delay,
                                std::function<void()> then) {
    const bool on = alpha > 0;
    engine::CanvasGroup* group = _canvasGroupContainer.Get();
    // Without a group there is nothing to fade: the end state and the callback come at once,
    // ignoring duration and delay.
    if (!group) {
        EnableContainer(on);
        if (then) then();
        return;
    }
    // The tween targets the group, a part of this screen, so it never outlives the screen.
    engine::Tween fade =
        engine::ui_tween::Fade(Tweens(), group, alpha, duration).SetEase(ease).SetDelay(delay);
    // Raycast blocking changes only here, at the end, so a screen fading in from the hidden state
    // does not block raycasts until the fade completes.
    fade.OnComplete([this, on] { EnableContainer(on); }, std::move(then));
}

}  // namespace game

// BasicScreen: the base of every screen. A screen owns one container of UI content (with a
// CanvasGroup whose alpha fades the whole screen and whose hit-testing decides whether it takes
// pointer input), refreshes its numbers when its data is dirty and its texts when the language
// differs from the one it last showed, and wires its buttons (Register/UnRegister) only while
// shown. Show and Hide do nothing when the screen already is in that state; each screen fades
// itself in and out after calling them and turns hit-testing on once its fade-in has completed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/tween/Ease.h"
#include "game/app/Element.h"
#include "game/data/JSONDataLocalization.h"
#include "game/ui/ILocalizable.h"
#include "game/ui/IScreenElement.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class SceneObject;
class TweenEngine;
}  // namespace engine

namespace game {

class BasicScreen : public Element, public IScreenElement, public ILocalizable {
public:
    /// While shown, the screen listens to language changes.
    bool EnableLocalization = false;
    /// When true, the next Show calls SetData.
    bool IsDataDirtyFlag = true;

    bool IsView() const { return _isView; }

    void OnChangeLanguage() override { SetTextRaw(); }
    void Generate() override {}
    void Register() override {}
    virtual void UnRegister() {}
    void Show() override;
    void Hide() override;
    virtual void SetData() {}
    virtual void SetText() {}

    /// On: container alpha 1 and hit-testing on. Off: container deactivated, alpha 0 and
    /// hit-testing off.
    void EnableContainer(bool on);

    /// The root of the screen's content; set by the scene builder before the creation phase ends.
    void SetContainer(engine::SceneObject* container) { _container = container; }
    engine::SceneObject* Container() const { return _container.Get(); }
    engine::CanvasGroup* ContainerGroup() const { return _canvasGroupContainer.Get(); }

    /// Creation: prepares the container (alpha 0, hit-testing off), Generate, container off.
    void Awake() override;
    void OnDestroy() override;

protected:
    void SetDataRaw();
    void SetTextRaw();

    engine::TweenEngine& Tweens() const;
    /// The text `id` of `group` in the current language (LocalizationManager::GetText).
    std::string GetText(LocalizationDataGroup group, std::string_view id) const;
    /// Tweens the container's alpha to `alpha` over `duration` s with `ease` after `delay` s, then
    /// EnableContainer(alpha > 0) and `then` (may be empty). Without a group both happen at once.
    void FadeContainer(float alpha, float duration, engine::Ease ease, float delay = 0,
                       std::function<void()> then = {});

    bool _isView = false;
    engine::Ref<engine::SceneObject> _container;
    engine::Ref<engine::RectTransform> _containerRectTransform;
    engine::Ref<engine::CanvasGroup> _canvasGroupContainer;
    /// The language for which SetText last ran; 0 is never a current language.
    engine::SystemLanguage _currentLanguage = static_cast<engine::SystemLanguage>(0);

private:
    engine::EventId _languageListener = 0;  // non-zero while subscribed
};

}  // namespace game

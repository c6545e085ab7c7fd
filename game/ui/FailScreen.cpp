/*
 * Offers two ways home after a lost play, the button and the back key, which both raise the same
 * home event. Register and UnRegister manage the click listener, while Show and Hide pair the back
 * key's Push and Pop with the fades.
 */
#include "game/ui/FailScreen.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/flow/BackKeyManager.h"
#include "game/flow/EventManager.h"

namespace game {

void FailScreen::SetParts(const Parts& parts) {
    _buttonRetry = parts.buttonRetry;
    _textTitle = parts.textTitle;
    _textRetry = parts.textRetry;
}

void FailScreen::Register() {
    BasicScreen::Register();
    // The id check keeps a repeated call from adding a second listener, which would raise the home
    // event twice per click.
    if (engine::Button* button = _buttonRetry.Get(); button && _retryListener == 0) {
        _retryListener = button->onClick.Add([this] {
            engine::Log("Retry!!!");
            App().Manager().Event().OnGameModeHome();
        });
    }
}

void FailScreen::UnRegister() {
    BasicScreen::UnRegister();
    if (engine::Button* button = _buttonRetry.Get(); button && _retryListener != 0)
        button->onClick.Remove(_retryListener);
    // Cleared even when the button is gone, so a later Register can subscribe again.
    _retryListener = 0;
}

void FailScreen::Show() {
    // Returning early keeps one Push for each Pop and avoids restarting the fade.
    if (IsView()) return;
    BasicScreen::Show();
    App().Manager().BackKey().Push(this);
    FadeContainer(1, 0.5f, engine::Ease::InQuad, 0.2f);
}

void FailScreen::Hide() {
    if (!IsView()) return;
    BasicScreen::Hide();
    App().Manager().BackKey().Pop(this);
    FadeContainer(0, 0.2f, engine::Ease::OutQuad);
}

void FailScreen::SetText() {
    if (engine::Text* title = _textTitle.Get())
        title->SetText(GetText(LocalizationDataGroup::Result, "title_fail"));
    if (engine::Text* label = _textRetry.Get())
        label->SetText(GetText(LocalizationDataGroup::Result, "button_retry"));
}

bool FailScreen::PressBackKey() {
    App().Manager().Event().OnGameModeHome();
    return true;
}

}  // namespace game

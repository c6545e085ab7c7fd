// FailScreen: closes a lost play: a title and a RETRY button that returns home to play the same
// level again. The back key does the same while the screen is shown.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/flow/IBackKey.h"
#include "game/ui/BasicScreen.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class FailScreen : public BasicScreen, public IBackKey {
public:
    /// The screen's parts, set by the scene builder; each may be null.
    struct Parts {
        engine::Button* buttonRetry = nullptr;
        engine::Text* textTitle = nullptr;  // localized
        engine::Text* textRetry = nullptr;  // the button's label, localized
    };
    void SetParts(const Parts& parts);

    /// Listens to the button.
    void Register() override;
    void UnRegister() override;
    /// Holds the back key; after 0.2 s fades in over 0.5 s (InQuad), then takes input.
    void Show() override;
    /// Gives the back key up and fades out over 0.2 s (OutQuad).
    void Hide() override;
    void SetText() override;

    /// Returns home.
    bool PressBackKey() override;

private:
    engine::Ref<engine::Button> _buttonRetry;
    engine::Ref<engine::Text> _textTitle;
    engine::Ref<engine::Text> _textRetry;
    engine::EventId _retryListener = 0;  // non-zero while registered
};

}  // namespace game

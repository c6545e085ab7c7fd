// HomeScreen: the screen of the Home mode between plays: "TAP TO PLAY" and decorative figures that
// fade in; a press anywhere on its content starts the play. Presses count only once the fade-in
// has completed (0.7 s after the show), since hit-testing is off until then.
//
// A gear button in the top-right corner opens the settings panel (SettingsPanel) on its click and
// never starts a play: the press goes to the button's own handler. While the panel is open no
// press starts a play; a press outside the panel's card closes it, and the next press plays. The
// panel closes when this screen hides. At the default 540 x 960 headless window the gear's centre
// is at (482, 85) pixels from the top left: (0.893, 0.911) in pointer-script units.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "game/ui/BasicScreen.h"

namespace engine {
class Button;
class Graphic;
class Text;
}  // namespace engine

namespace game {

class SettingsPanel;

class HomeScreen : public BasicScreen, public engine::IPointerDownHandler {
public:
    /// "TAP TO PLAY": its font size, set smaller in a language whose text is wider than its pill
    /// (480 across) less the pill's rounded ends.
    static constexpr float kTapToPlaySize = 50;
    static constexpr float kTapToPlayWidth = 420;
    /// The screen's parts, set by the scene builder; each may be null or empty.
    struct Parts {
        /// The figures drawn over the home view; each is recoloured white, alpha 0 to 1.
        std::vector<engine::Graphic*> shapeRenderers;
        engine::Text* textTapToPlay = nullptr;
        engine::Button* buttonSettings = nullptr;  // opens `settings`
        SettingsPanel* settings = nullptr;
    };
    void SetParts(const Parts& parts);

    const std::vector<engine::Ref<engine::Graphic>>& ShapeRenderers() const {
        return _shapeRenderers;
    }

    SettingsPanel* Settings() const { return _settings.Get(); }

    void Generate() override;
    /// Listens to the settings button.
    void Register() override;
    void UnRegister() override;
    /// After 0.2 s fades in over 0.5 s (InQuad) and takes input; the figures turn opaque white
    /// over 0.5 s after 0.5 s (OutQuad).
    void Show() override;
    /// Fades out over 0.2 s (OutQuad); the figures turn transparent over 1 s from where they are.
    /// Closes the settings panel.
    void Hide() override;
    void SetText() override;

    /// A press on the screen's content: requests Play at once, unless the settings panel is open.
    void OnPointerDown(const engine::PointerEventData& data) override;

private:
    std::vector<engine::Ref<engine::Graphic>> _shapeRenderers;
    engine::Ref<engine::Text> _textTapToPlay;
    engine::Ref<engine::Button> _buttonSettings;
    engine::Ref<SettingsPanel> _settings;
    engine::EventId _settingsListener = 0;  // non-zero while registered
};

}  // namespace game

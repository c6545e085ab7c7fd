// HomeScreen: the screen of the Home mode between plays: "TAP TO PLAY" and decorative figures that
// fade in; a press anywhere on its content starts the play. Presses count only once the fade-in
// has completed (0.7 s after the show), since hit-testing is off until then.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "game/ui/BasicScreen.h"

namespace engine {
class Graphic;
class Text;
}  // namespace engine

namespace game {

class HomeScreen : public BasicScreen, public engine::IPointerDownHandler {
public:
    /// The screen's parts, set by the scene builder; each may be null or empty.
    struct Parts {
        /// The figures drawn over the home view; each is recoloured white, alpha 0 to 1.
        std::vector<engine::Graphic*> shapeRenderers;
        engine::Text* textTapToPlay = nullptr;
    };
    void SetParts(const Parts& parts);

    const std::vector<engine::Ref<engine::Graphic>>& ShapeRenderers() const {
        return _shapeRenderers;
    }

    void Generate() override;
    /// After 0.2 s fades in over 0.5 s (InQuad) and takes input; the figures turn opaque white
    /// over 0.5 s after 0.5 s (OutQuad).
    void Show() override;
    /// Fades out over 0.2 s (OutQuad); the figures turn transparent over 1 s from where they are.
    void Hide() override;
    void SetText() override;

    /// A press on the screen's content: requests Play at once.
    void OnPointerDown(const engine::PointerEventData& data) override;

private:
    std::vector<engine::Ref<engine::Graphic>> _shapeRenderers;
    engine::Ref<engine::Text> _textTapToPlay;
};

}  // namespace game

// TitleScreen: the screen of the Title mode: the logo, a loading bar that fills once and the
// application's version ("V." and the version string).
#pragma once

#include "engine/core/Object.h"
#include "game/ui/BasicScreen.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class TitleScreen : public BasicScreen {
public:
    /// The screen's parts, set by the scene builder; each may be null.
    struct Parts {
        engine::Image* imageTitle = nullptr;               // the logo
        engine::Image* imageLoadingProgressbar = nullptr;  // horizontal fill
        engine::Text* textVersion = nullptr;
    };
    void SetParts(const Parts& parts);

    /// Restarts the loading bar: fill 0, then to 1 over 1 s (OutQuad).
    void ProgressAnimation();

    void Generate() override;
    /// Fades in over 0.4 s (InQuad), then takes input and fills the bar; writes the version.
    void Show() override;
    /// Fades out over 0.2 s (OutQuad) and stops the bar where it is.
    void Hide() override;

private:
    engine::Ref<engine::Image> _imageTitle;
    engine::Ref<engine::Image> _imageLoadingProgressbar;
    engine::Ref<engine::Text> _textVersion;
};

}  // namespace game

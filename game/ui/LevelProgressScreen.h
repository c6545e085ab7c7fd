// LevelProgressScreen: the level label at the top ("LEVEL {0}"), shown in Home, Play and the end
// modes; blue while playing or after a success, grey after a failure. Every show refreshes it.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/flow/GameMode.h"
#include "game/ui/BasicScreen.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class LevelProgressScreen : public BasicScreen {
public:
    /// The screen's parts, set by the scene builder; each may be null.
    struct Parts {
        engine::Image* imageCurrentLevel = nullptr;  // sized to the label
        engine::Image* imageLevelOutline = nullptr;  // behind it, takes its size
        engine::Text* textCurrentLevel = nullptr;
    };
    void SetParts(const Parts& parts);

    /// The label's colour in `mode`: blue in Home, Play and EndSuccess, grey in EndFail, else
    /// black.
    static engine::Color ColorFor(GameMode mode);
    /// "LEVEL " and the number with group separators; not localized.
    static std::string LabelFor(int level);

    /// Fades in over 0.5 s (InQuad), then takes input; marks the data dirty for the next show.
    void Show() override;
    /// Fades out over 0.2 s (OutQuad).
    void Hide() override;
    /// Colour and label from the play-state record; the outline follows the label's size at the
    /// end of the frame.
    void SetData() override;

private:
    engine::Ref<engine::Image> _imageCurrentLevel;
    engine::Ref<engine::Image> _imageLevelOutline;
    engine::Ref<engine::Text> _textCurrentLevel;
};

}  // namespace game

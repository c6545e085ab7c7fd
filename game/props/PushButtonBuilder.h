// PushButtonBuilder: the level file's push-button platforms under "PushButtons". Each
// "PushButton{i}" (its origin on the road) holds a PlatformPushButton with a round "Platform" the
// food lands on, the "Button" in its middle (solid, relayed; its origin at its base) and
// "ContainerFood", where the dropped food goes. The food is the pickup items' food template.
#pragma once

#include <vector>

#include "game/level/LevelFile.h"

namespace engine {
class SceneObject;
}

namespace game {

class PushButtonBuilder {
public:
    static constexpr float PLATFORM_RADIUS = 1.3f, PLATFORM_HEIGHT = 0.02f;  // metres
    static constexpr float BUTTON_RADIUS = 0.5f, BUTTON_HEIGHT = 0.03f;      // metres
    static constexpr float BUTTON_UP_Y = PLATFORM_HEIGHT;  // the button's base before a push

    static void BuildPushButtons(engine::SceneObject& root,
                                 const std::vector<LevelPushButton>& buttons);
};

}  // namespace game

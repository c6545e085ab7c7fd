// QualitySettings: the rendering quality switches the game sets at start-up and from its
// quality choice. The renderer reads them each frame.
#pragma once

namespace engine {

struct QualitySettings {
    int antiAliasing = 0;      // MSAA samples; 0 off
    int qualityLevel = 0;      // index into the renderer's quality levels
    float renderScale = 1.0f;  // rendering resolution relative to the window
};

}  // namespace engine

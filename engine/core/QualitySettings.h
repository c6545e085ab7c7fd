// QualitySettings: the rendering quality switches the game sets at start-up and from its
// quality choice. The renderer reads them each frame: it draws the cameras' worlds with
// `antiAliasing` samples at `renderScale` times the play area's size and scales them up to it
// (the UI stays at full resolution), smoothing edges on the way with `postAntiAliasing` (an
// FXAA-style pass that also works where MSAA is off or unavailable).
#pragma once

namespace engine {

struct QualitySettings {
    int antiAliasing = 0;          // MSAA samples; 0 off
    int qualityLevel = 0;          // index into the renderer's quality levels
    float renderScale = 1.0f;      // the worlds' resolution relative to the play area, 0.1 to 1
    bool postAntiAliasing = true;  // smooth edges when scaling the worlds into the frame
};

}  // namespace engine

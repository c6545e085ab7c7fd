// CanvasScaler: how a canvas maps its units to screen pixels. "Scale with screen size" fits a
// reference resolution to the screen, blending between fitting the width (match 0) and the height
// (match 1) in log space, so a screen twice as wide and half as tall at match 0.5 keeps scale 1.
// "Constant pixel size" uses a fixed factor. Sits on the Canvas object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class Mode { ConstantPixelSize, ScaleWithScreenSize };

    Mode mode = Mode::ScaleWithScreenSize;

    /// The layout's design size, canvas units; both components above 0.
    Vector2 ReferenceResolution() const { return reference_; }
    void SetReferenceResolution(const Vector2& size);
    /// 0 fits the width, 1 the height, in between blends; outside 0..1 is an argument error.
    float Match() const { return match_; }
    void SetMatch(float match);
    /// The factor for Mode::ConstantPixelSize, pixels per canvas unit; above 0.
    float ConstantFactor() const { return constantFactor_; }
    void SetConstantFactor(float factor);

    /// Pixels per canvas unit for a screen of `width` x `height` pixels (sizes below 1 count as 1).
    float ScaleFactorFor(int width, int height) const;

private:
    Vector2 reference_{1080, 1920};
    float match_ = 0;
    float constantFactor_ = 1;
};

}  // namespace engine

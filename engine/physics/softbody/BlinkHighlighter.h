// BlinkHighlighter: flashes its object's MeshRenderer to a highlight colour, then fades back.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class BlinkHighlighter : public Component {
public:
    Color highlight{1, 1, 1, 1};
    float duration = 0.25f;  // seconds of the fade back
    /// Shows `highlight` at once, then fades back to the colour the renderer had at the first
    /// blink; a blink during a fade restarts it.
    void Blink();

private:
    Color base_;
    bool hasBase_ = false;
};

}  // namespace engine

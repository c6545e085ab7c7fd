// BlinkHighlighter: flashes its object's MeshRenderer to a highlight colour, then fades back. The
// first blink gives the renderer its own material; that copy is made at Start, so that a blink
// during play does not allocate and the renderer shares its material until it blinks.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Material;

class BlinkHighlighter : public Component {
public:
    Color highlight{1, 1, 1, 1};
    float duration = 0.25f;  // seconds of the fade back
    /// Shows `highlight` at once, then fades back to the colour the renderer had at the first
    /// blink; a blink during a fade restarts it.
    void Blink();

    void Start() override;

private:
    std::shared_ptr<Material> copy_;  // the renderer's own material-to-be, until the blink
    Color base_;
    bool hasBase_ = false;
};

}  // namespace engine

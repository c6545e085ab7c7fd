/*
 * Blinks by setting the renderer's own material to the highlight colour and letting a tween write
 * the way back to a remembered base colour, with at most one fade running per component.
 */
#include "engine/physics/softbody/BlinkHighlighter.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenEngine.h"

namespace engine {

void BlinkHighlighter::Start() {
    auto* renderer = GetComponent<MeshRenderer>();
    if (renderer && renderer->SharedMaterial() && !renderer->OwnsMaterial())
        copy_ = std::make_shared<Material>(*renderer->SharedMaterial());
}

void BlinkHighlighter::Blink() {
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) {
        LogWarning("BlinkHighlighter on '{}': no MeshRenderer to flash", Owner().Name());
        return;
    }
    // Refreshes the copy, since the shared material may have changed after Start, then hands it
    // over. Later blinks find copy_ null and skip this.
    if (copy_ && renderer->SharedMaterial() && !renderer->OwnsMaterial()) {
        *copy_ = *renderer->SharedMaterial();  // the same properties as at Start: no allocation
        renderer->SetOwnMaterial(std::move(copy_));
    }
    copy_.reset();
    Material& material = renderer->GetMaterial();
    // Read once only: during a fade the material holds a blended colour, which would otherwise
    // become the new base.
    if (!hasBase_) {
        base_ = material.GetColor("_BaseColor");
        hasBase_ = true;
    }
    TweenEngine& tweens = GetEngine().Tweens();
    tweens.Kill(this);
    material.SetColor("_BaseColor", highlight);
    Material* target = &material;
    tweens
        .To([target] { return target->GetColor("_BaseColor"); },
            [target](Color c) { target->SetColor("_BaseColor", c); }, base_,
            std::max(duration, 0.0f))
        .SetTarget(this);
}

}  // namespace engine

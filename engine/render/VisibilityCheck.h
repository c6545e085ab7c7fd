// VisibilityCheck: the renderers' visibility for frames that are not drawn. After a drawn frame the
// GL Renderer tells each MeshRenderer whether a camera saw it; a run without a renderer (headless,
// no screenshots) runs this check instead, once per frame in the render step, so that what
// depends on visibility (OnBecameVisible / OnBecameInvisible) behaves the same with or without
// pixels. A renderer is visible when some enabled camera whose culling mask holds its layer has
// its world bounds in the view frustum (sky materials: in every such camera's view).
//
// Its scratch lists grow to the largest scene seen and are reused: a frame allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/gl/Frustum.h"

namespace engine {

class MeshRenderer;
class RenderWorld;

class VisibilityCheck {
public:
    /// Tests every mesh renderer of `world` against its cameras, then reports the results (the
    /// callbacks run after all tests, as they may change the scene).
    void Run(const RenderWorld& world);

private:
    struct View {
        gl::Frustum frustum;
        uint32_t mask;
    };
    struct Result {
        MeshRenderer* renderer;
        bool visible;
    };
    std::vector<View> views_;
    std::vector<Result> results_;
};

}  // namespace engine

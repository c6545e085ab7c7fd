// UpscalePass: draws a render target's colour texture over the bound target's viewport with
// linear filtering and no blending: the worlds drawn at the rendering resolution, scaled into the
// play area of the frame. A full-view triangle, so it costs one draw. Owns its program and empty
// vertex array; Destroy() them while the context is current.
#pragma once

#include <epoxy/gl.h>

#include <string>

#include "engine/render/gl/ShaderProgram.h"

namespace engine::gl {

class UpscalePass {
public:
    UpscalePass() = default;
    ~UpscalePass() { Destroy(); }
    UpscalePass(const UpscalePass&) = delete;
    UpscalePass& operator=(const UpscalePass&) = delete;

    /// Builds the program for GLSL ES (`es`) or desktop GLSL; false with `error` on failure.
    bool Create(bool es, std::string* error);
    void Destroy();

    /// Draws `texture` over the current viewport of the bound framebuffer.
    void Draw(GLuint texture);

private:
    ShaderProgram program_;
    GLuint emptyVao_ = 0;
};

}  // namespace engine::gl

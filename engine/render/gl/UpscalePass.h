// UpscalePass: draws a render target's colour texture over the bound target's viewport with
// linear filtering and no blending: the worlds drawn at the rendering resolution, scaled into the
// play area of the frame, optionally smoothing aliased edges on the way (FXAA-style: the luma of
// the source texel's four diagonal neighbours gives the edge direction, and the colour is
// averaged along it, kept only where it stays within the neighbourhood's luma range). Edges along
// the pixel grid stay crisp. A full-view triangle, so it costs one draw either way. Owns its
// program and empty vertex array; Destroy() them while the context is current.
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

    /// Draws `texture` over the current viewport of the bound framebuffer, with `smooth` edges.
    void Draw(GLuint texture, bool smooth);

private:
    ShaderProgram program_, smooth_;
    GLuint emptyVao_ = 0;
};

}  // namespace engine::gl

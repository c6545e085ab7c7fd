// UiPass: draws the frame's UiDrawData over what a camera drew: no depth, straight alpha
// blending, one draw call per batch. The geometry goes to the GPU once per frame (Upload) and
// each camera draws the canvases on the layers it sees. Owns its program and stream; Destroy()
// them while the context is current.
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/UiDrawData.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/StreamBuffer.h"

namespace engine {
struct RenderStats;
}

namespace engine::gl {

class TextureCache;

class UiPass {
public:
    UiPass() = default;
    ~UiPass() { Destroy(); }
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    /// Builds the program for GLSL ES (`es`) or desktop GLSL; false with `error` on failure.
    bool Create(bool es, std::string* error);
    void Destroy();

    /// Sends this frame's geometry to the GPU (nothing when it is empty).
    void Upload(const UiDrawData& data);
    /// Draws the uploaded canvases whose layer is in `cullingMask` into the bound target of
    /// width x height pixels.
    void Draw(const UiDrawData& data, uint32_t cullingMask, TextureCache& textures, int width,
              int height, RenderStats& stats);

private:
    ShaderProgram program_;
    StreamBuffer buffer_;
    bool uploaded_ = false;
};

}  // namespace engine::gl

/*
 * Draws UI canvases as indexed batches from one stream buffer. Upload runs once for a frame's
 * data, then Draw may run for several cameras, each with its own mask and target size. Draw must
 * get the same data that was uploaded, because its batches hold offsets into the uploaded indices.
 * GL state is touched only once a visible canvas turns up.
 */
#include "engine/render/gl/UiPass.h"

#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Renderer.h"
#include "engine/render/UiDrawData.h"
#include "engine/render/gl/ShaderSources.h"
#include "engine/render/gl/TextureCache.h"

namespace engine::gl {

bool UiPass::Create(bool es, std::string* error) {
    Destroy();
    if (!program_.Build("ui", es, kUiVertex, kUiFragment, error)) return false;
    // The layout must match UiVertex and the shared locations; the normal slot carries the local
    // coordinates here. Colour bytes arrive in the shader as 0 to 1.
    buffer_.Create(sizeof(UiVertex),
                   {{kAttribPosition, 2, GL_FLOAT, offsetof(UiVertex, position)},
                    {kAttribNormal, 2, GL_FLOAT, offsetof(UiVertex, local)},
                    {kAttribUv, 2, GL_FLOAT, offsetof(UiVertex, uv)},
                    {kAttribColor, 4, GL_UNSIGNED_BYTE, offsetof(UiVertex, color)},
                    {kAttribShape, 4, GL_FLOAT, offsetof(UiVertex, shape)}});
    return true;
}

void UiPass::Destroy() {
    program_.Destroy();
    buffer_.Destroy();
    uploaded_ = false;
}

void UiPass::Upload(const UiDrawData& data) {
    // Recorded even for empty data, so Draw does not show the previous frame's geometry.
    uploaded_ = !data.Empty();
    if (!uploaded_) return;
    buffer_.Upload(data.vertices.data(), data.vertices.size() * sizeof(UiVertex),
                   data.indices.data(), data.indices.size());
}

void UiPass::Draw(const UiDrawData& data, uint32_t cullingMask, TextureCache& textures, int width,
                  int height, RenderStats& stats) {
    if (!uploaded_) return;
    bool started = false;
    GLuint bound = 0;
    for (const UiCanvasRange& range : data.canvases) {
        // The range test comes first because shifting a 32-bit mask by a negative amount or by 32
        // or more is undefined. The shift binds tighter than the &, so mask 4 passes layer 2 only.
        if (range.layer < 0 || range.layer >= 32 || !(cullingMask >> range.layer & 1u)) continue;
        if (!started) {
            // Over everything the camera drew; destination alpha stays opaque.
            glDisable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            // Alpha uses GL_ONE for the source: 0.25 over 1 gives 0.25 + 0.75 = 1, where
            // GL_SRC_ALPHA would give 0.8125.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            program_.Use();
            // Pixel positions with the origin at the bottom left map to clip space: in a target
            // 800 wide, x = 400 lands at 0.
            program_.Set(Uniform::ViewProj,
                         glm::ortho(0.0f, float(width), 0.0f, float(height), -1.0f, 1.0f));
            // Selected before the batch loop because textures.Get may itself bind a texture while
            // uploading.
            glActiveTexture(GL_TEXTURE0);
            buffer_.Bind();
            started = true;
        }
        for (uint32_t b = range.firstBatch; b < range.endBatch; ++b) {
            const UiBatch& batch = data.batches[b];
            if (batch.indexCount == 0) continue;
            const GLuint id = textures.Get(batch.texture);
            // Neighbouring batches, even across canvases, can share a texture and skip the bind.
            if (id != bound) {
                glBindTexture(GL_TEXTURE_2D, id);
                bound = id;
            }
            // With an element buffer bound, the pointer argument is a byte offset: firstIndex 6
            // becomes 24.
            glDrawElements(
                GL_TRIANGLES, GLsizei(batch.indexCount), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(size_t(batch.firstIndex) * sizeof(uint32_t)));
            ++stats.drawCalls;
            stats.triangles += int(batch.indexCount / 3);
        }
    }
    if (started) glBindVertexArray(0);
}

}  // namespace engine::gl

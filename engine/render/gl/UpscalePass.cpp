/*
 * Copies a texture over the viewport with one of two programs that share a vertex shader. Create
 * must succeed before Draw. Draw leaves depth testing, depth writes, blending and culling off, so
 * whatever draws next sets the state it needs.
 */
#include "engine/render/gl/UpscalePass.h"

#include "engine/render/gl/ShaderSources.h"

namespace engine::gl {

bool UpscalePass::Create(bool es, std::string* error) {
    Destroy();
    if (!program_.Build("upscale", es, kFullViewVertex, kUpscaleFragment, error) ||
        !smooth_.Build("upscale-fxaa", es, kFullViewVertex, kUpscaleFxaaFragment, error))
        return false;
    glGenVertexArrays(1, &emptyVao_);  // core profiles draw only with a vertex array bound
    return true;
}

void UpscalePass::Destroy() {
    program_.Destroy();
    smooth_.Destroy();
    // Zero means nothing was created, so a repeated Destroy makes no GL call here.
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    emptyVao_ = 0;
}

void UpscalePass::Draw(GLuint texture, bool smooth) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    ShaderProgram& program = smooth ? smooth_ : program_;
    program.Use();
    // Sampler unit 0 has to match the unit activated below.
    program.Set(Uniform::MainTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(emptyVao_);
    // The three corners come from gl_VertexID, so no vertex buffer is needed.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);  // never left bound while its target is drawn into
}

}  // namespace engine::gl

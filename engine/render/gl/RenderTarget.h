// RenderTarget: an offscreen framebuffer: colour and, where the target draws a world, depth,
// optionally multisampled (then resolved into a single-sample colour texture, which is otherwise
// the colour buffer itself and can be sampled), plus a depth copy that shaders can sample (the blob
// shadows read the opaque surfaces from it). The renderer keeps two: the cameras' worlds at the
// rendering resolution, and the whole frame (colour only) that the window shows and ReadPixels
// returns, unless the first is the whole frame. Owns the GL objects; Destroy() them while the
// context is current.
#pragma once

#include <epoxy/gl.h>

namespace engine::gl {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget() { Destroy(); }
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// (Re)creates the buffers; samples <= 1 means no multisampling; without `depth` there is
    /// colour only (no depth buffer nor copy). False if incomplete.
    bool Create(int width, int height, int samples, bool depth = true);
    void Destroy();
    /// Whether targets with `samples` can be made here, tried on 1 x 1 ones (with depth and
    /// without); the draw framebuffer is the default one afterwards.
    static bool Supported(int samples);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Samples() const { return samples_; }

    /// Binds the framebuffer to draw into, with a viewport over all of it.
    void BindForDrawing() const;
    /// Copies the current depth into DepthTexture(); the draw binding is restored.
    void CopyDepth() const;
    GLuint DepthTexture() const { return depthTexture_; }
    /// Resolves multisampling (if any) so that ResolvedFramebuffer() holds the frame.
    void Resolve() const;
    GLuint ResolvedFramebuffer() const { return resolveFbo_ ? resolveFbo_ : fbo_; }
    /// The resolved colour as a texture (RGBA8, linear filtering, row 0 at the bottom).
    GLuint ColorTexture() const { return colorTexture_; }
    /// The framebuffer drawn into (multisampled when the target is).
    GLuint Framebuffer() const { return fbo_; }

private:
    int width_ = 0, height_ = 0, samples_ = 0;
    GLuint fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    GLuint resolveFbo_ = 0, colorTexture_ = 0;
    GLuint depthFbo_ = 0, depthTexture_ = 0;
};

}  // namespace engine::gl

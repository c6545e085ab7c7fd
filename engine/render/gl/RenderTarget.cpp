/*
 * Builds an offscreen framebuffer from up to three GL framebuffers that share one size. Drawing
 * goes to fbo_; with multisampling, Resolve() blits its colour into the texture behind
 * resolveFbo_, and without it that texture is attached to fbo_ directly. With depth, CopyDepth()
 * blits into a separate depth texture, so shaders can read depth while fbo_ keeps its own buffer
 * attached. Create() must come before the other instance calls, and it, CopyDepth() and Resolve()
 * leave fbo_ bound.
 */
#include "engine/render/gl/RenderTarget.h"

namespace engine::gl {
namespace {

// Uses the same samples > 1 test as Create(), so colour and depth get equal sample counts, which a
// complete framebuffer requires. The new buffer stays bound to GL_RENDERBUFFER.
GLuint Renderbuffer(GLenum format, int width, int height, int samples) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    return rb;
}

// RGBA8, sampled with linear filtering (the renderer scales the worlds' target up with it).
GLuint LinearColorTexture(int width, int height) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// Judges whichever framebuffer is bound at the moment, so Create() calls it right after filling
// each one.
bool Complete() {
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

bool RenderTarget::Supported(int samples) {
    bool ok = false;
    {
        // The inner scope destroys both targets before the default framebuffer is bound. The
        // second one is tried only if the first succeeds.
        RenderTarget world, frame;
        ok = world.Create(1, 1, samples, true) && frame.Create(1, 1, 0, false);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

// Any earlier buffers are freed first, so this also serves as a resize. On failure the objects
// made so far stay until Destroy() or the next Create().
bool RenderTarget::Create(int width, int height, int samples, bool depth) {
    Destroy();
    width_ = width;
    height_ = height;
    // Stored as 0 or at least 2: a request for 1 becomes 0, which skips the resolve framebuffer,
    // while 4 stays 4.
    samples_ = samples > 1 ? samples : 0;

    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // Made in both cases: it is the drawing buffer without multisampling and the resolve
    // destination with it.
    colorTexture_ = LinearColorTexture(width, height);
    if (samples_ > 1) {
        colorRb_ = Renderbuffer(GL_RGBA8, width, height, samples_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    } else {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_,
                               0);
    }
    if (depth) {
        depthRb_ = Renderbuffer(GL_DEPTH_COMPONENT24, width, height, samples_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    }
    bool ok = Complete();

    if (samples_ > 1) {
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_,
                               0);
        ok = ok && Complete();
    }

    if (!depth) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        return ok;
    }
    // Same depth format as the main buffer, as depth blits require. Depth textures are not
    // filterable on GLES, hence nearest.
    glGenTextures(1, &depthTexture_);
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &depthFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, depthFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
    // This framebuffer has no colour attachment, so its draw and read buffers are turned off;
    // desktop GL can otherwise report it incomplete. The setting belongs to depthFbo_ alone and
    // leaves fbo_ unchanged.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    ok = ok && Complete();

    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return ok;
}

void RenderTarget::Destroy() {
    GLuint fbos[] = {fbo_, resolveFbo_, depthFbo_};
    GLuint rbs[] = {colorRb_, depthRb_};
    GLuint textures[] = {colorTexture_, depthTexture_};
    for (GLuint f : fbos)
        if (f) glDeleteFramebuffers(1, &f);
    for (GLuint r : rbs)
        if (r) glDeleteRenderbuffers(1, &r);
    for (GLuint t : textures)
        if (t) glDeleteTextures(1, &t);
    // Zeroed names make a second call harmless, which matters because both Create() and the
    // destructor call this.
    fbo_ = colorRb_ = depthRb_ = resolveFbo_ = depthFbo_ = depthTexture_ = colorTexture_ = 0;
    width_ = height_ = samples_ = 0;
}

void RenderTarget::BindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

// Needs a target created with depth, since depthFbo_ is otherwise 0, the name of the default
// framebuffer. Source and destination rectangles match because a multisampled blit cannot scale,
// and depth blits accept only GL_NEAREST.
void RenderTarget::CopyDepth() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, depthFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void RenderTarget::Resolve() const {
    // Without multisampling the drawing already landed in colorTexture_, so there is nothing to
    // copy.
    if (!resolveFbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

}  // namespace engine::gl

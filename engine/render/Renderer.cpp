#include "engine/render/Renderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PlayArea.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/UiDrawData.h"
#include "engine/render/gl/CameraPass.h"
#include "engine/render/gl/Frustum.h"
#include "engine/render/gl/MeshCache.h"
#include "engine/render/gl/PngWriter.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/ShaderSources.h"
#include "engine/render/gl/TextureCache.h"
#include "engine/render/gl/UiPass.h"
#include "engine/render/gl/UpscalePass.h"

namespace engine {
namespace {

constexpr int kGarbageInterval = 300;  // frames between sweeps of deleted meshes' GPU copies
constexpr int kMaxSamples = 8;
constexpr float kMinRenderScale = 0.1f;  // below this the world would be a few blocks
const Vector3 kDefaultSunDirection = glm::normalize(Vector3(0.35f, -0.8f, 0.45f));

// BLOBROAD_GL=es asks for the GLES 3.0 context phones get, to check the shaders on a desktop.
bool WantGles() {
    const char* v = std::getenv("BLOBROAD_GL");
    return v && std::string_view(v) == "es";
}

}  // namespace

struct Renderer::Impl {
    explicit Impl(Engine& e) : engine(e) {}

    Engine& engine;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool es = false;
    int width = 0, height = 0;  // the frame, pixels
    PlayArea area;              // where the screen is in the frame
    gl::RenderTarget scene;     // the cameras' worlds at the rendering resolution
    gl::RenderTarget frame;     // the whole frame: scaled worlds, sides, UI, tools
    bool direct = false;        // the worlds fill the frame unscaled: `scene` is the frame
    gl::MeshCache meshes;
    gl::TextureCache textures;
    gl::CameraPass pass;
    gl::UiPass ui;
    gl::UpscalePass upscale;
    UiDrawData noUi;                  // drawn when no UI source is registered
    std::vector<gl::MeshItem> items;  // this frame's mesh renderers, reused
    std::vector<Camera*> cameras;     // sorted by depth, reused
    RenderStats stats, current;
    bool overlay = false;
    std::function<void()> afterCameras;  // developer tools drawing over the cameras
    bool glErrorLogged = false;
    int64_t frames = 0;
    Material defaultMaterial{ShaderKind::Lit, "Default"};

    bool CreateContext(std::string* error);
    bool MakeCurrent() const;
    void Release();
    int WantedSamples() const;
    void SceneSize(int* w, int* h) const;
    bool SyncTargets(const RenderWorld& world);
    void DrawWorlds(const RenderWorld& world, const gl::FrameLight& light);
    void ComposeFrame(const RenderWorld& world);
    void DrawCanvases(const UiDrawData& uiData);
    GLuint Output() const { return direct ? scene.ResolvedFramebuffer() : frame.Framebuffer(); }
    void PrepareItems(const RenderWorld& world);
    gl::FrameLight Light(const RenderWorld& world) const;
    void SortCameras(const RenderWorld& world);
    void DrawOverlay();
    void Present();
};

// A 3.3 core context where desktop GL is available, else GLES 3.0 (llvmpipe offers both).
bool Renderer::Impl::CreateContext(std::string* error) {
    const bool gles = WantGles();
    if (!gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        context = SDL_GL_CreateContext(window);
        es = false;
    }
    std::string coreError = context || gles ? "" : SDL_GetError();
    if (!context) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        context = SDL_GL_CreateContext(window);
        es = true;
    }
    if (!context) {
        if (error)
            *error = fmt::format("no OpenGL 3.3 core context ({}) nor GLES 3.0 context ({})",
                                 coreError.empty() ? "not tried" : coreError, SDL_GetError());
        return false;
    }
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        if (error) *error = fmt::format("cannot make the GL context current: {}", SDL_GetError());
        return false;
    }
    const int version = epoxy_gl_version();
    if (version < (es ? 30 : 33)) {
        if (error)
            *error = fmt::format("the GL context is version {}.{}", version / 10, version % 10);
        return false;
    }
    return true;
}

bool Renderer::Impl::MakeCurrent() const {
    if (!context) return false;
    if (SDL_GL_GetCurrentContext() != context) SDL_GL_MakeCurrent(window, context);
    return true;
}

// GL objects go while their context is current, then the context.
void Renderer::Impl::Release() {
    if (!context) return;
    MakeCurrent();
    pass.Destroy();
    ui.Destroy();
    upscale.Destroy();
    meshes.Clear();
    textures.Clear();
    scene.Destroy();
    frame.Destroy();
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
    context = nullptr;
}

int Renderer::Impl::WantedSamples() const {
    const int aa = std::clamp(engine.Quality().antiAliasing, 0, kMaxSamples);
    return aa > 1 ? aa : 0;
}

// The play area times the render scale, never above the play area (no supersampling).
void Renderer::Impl::SceneSize(int* w, int* h) const {
    float s = engine.Quality().renderScale;
    s = std::isfinite(s) ? std::clamp(s, kMinRenderScale, 1.0f) : 1.0f;
    *w = std::max(1, int(std::lround(float(area.width) * s)));
    *h = std::max(1, int(std::lround(float(area.height) * s)));
}

// Recreates a target only when its size or sampling changes; false (and logged) when one is
// incomplete. When the worlds fill the whole frame at full resolution with no edge smoothing the
// UI draws straight over them and there is no frame target: one full-frame copy less.
bool Renderer::Impl::SyncTargets(const RenderWorld& world) {
    width = world.FrameWidth();
    height = world.FrameHeight();
    area = world.GetPlayArea();
    int w = 0, h = 0;
    SceneSize(&w, &h);
    direct = w == width && h == height && area.Covers(width, height) &&
             !engine.Quality().postAntiAliasing;
    bool ok = true;
    if (direct) {
        frame.Destroy();
    } else if (frame.Width() != width || frame.Height() != height) {
        ok = frame.Create(width, height, 0, false);
        if (!ok) LogError("Renderer: the {} x {} frame buffer is incomplete", width, height);
    }
    const int samples = WantedSamples();
    if (scene.Width() != w || scene.Height() != h || scene.Samples() != samples) {
        const bool sceneOk = scene.Create(w, h, samples);
        if (!sceneOk)
            LogError("Renderer: the {} x {} scene buffer with {} samples is incomplete", w, h,
                     samples);
        ok = ok && sceneOk;
    }
    return ok;
}

// Step 1: every camera's world, in depth order, at the rendering resolution.
void Renderer::Impl::DrawWorlds(const RenderWorld& world, const gl::FrameLight& light) {
    scene.BindForDrawing();
    if (cameras.empty()) {
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (size_t i = 0; i < cameras.size(); ++i) {
        // A later camera that keeps this one's depth would see what a cover hides.
        bool depthKept = false;
        for (size_t j = i + 1; j < cameras.size(); ++j)
            depthKept = depthKept || cameras[j]->ClearFlags() == CameraClearFlags::Nothing;
        pass.Draw(*cameras[i], items, world, light, textures, scene, current, !depthKept);
    }
    if (!direct) scene.Resolve();
}

// Step 2: the worlds scaled into the play area, the sides around it filled.
void Renderer::Impl::ComposeFrame(const RenderWorld& world) {
    if (direct) return;
    frame.BindForDrawing();
    if (!area.Covers(width, height)) {
        const Color& c = world.sidesColor;
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // A textured draw rather than a scaling blit, which some drivers (llvmpipe) run slowly.
    glViewport(area.x, area.y, area.width, area.height);
    upscale.Draw(scene.ColorTexture(), engine.Quality().postAntiAliasing);
    ++current.drawCalls;
    ++current.triangles;
}

// Step 3: each camera's canvases, in the cameras' order, at full resolution in the play area.
void Renderer::Impl::DrawCanvases(const UiDrawData& uiData) {
    glViewport(area.x, area.y, area.width, area.height);
    for (const Camera* camera : cameras)
        ui.Draw(uiData, camera->CullingMask(), textures, area.width, area.height, current);
    glViewport(0, 0, width, height);
}

void Renderer::Impl::PrepareItems(const RenderWorld& world) {
    items.clear();
    for (MeshRenderer* r : world.Meshes()) {
        gl::MeshItem item;
        item.renderer = r;
        const std::shared_ptr<Material>& m = r->SharedMaterial();
        item.material = m ? m.get() : &defaultMaterial;
        item.sky = item.material->Shader() == ShaderKind::Sky;
        item.transparent =
            item.material->transparent || item.material->Shader() == ShaderKind::Sprite;
        item.castsShadow = r->CastShadows();
        const SceneObject& owner = r->Owner();
        item.model = &owner.LocalToWorld();
        item.layerBit = owner.Layer() >= 0 && owner.Layer() < 32 ? 1u << owner.Layer() : 0;
        if (const std::shared_ptr<Mesh>& mesh = r->GetMesh()) {
            mesh->EnsureNormals();
            item.gpu = meshes.Prepare(*mesh);
            if (item.gpu) item.world = gl::TransformBounds(item.gpu->bounds, *item.model);
        }
        items.push_back(item);
    }
}

gl::FrameLight Renderer::Impl::Light(const RenderWorld& world) const {
    gl::FrameLight light;
    light.direction = kDefaultSunDirection;
    light.ambient = {world.ambient.r, world.ambient.g, world.ambient.b};
    if (!world.Lights().empty()) {
        const engine::Light& l = *world.Lights().front();
        const Vector3 d = l.Direction();
        if (glm::dot(d, d) > 1e-12f) light.direction = glm::normalize(d);
        light.color = Vector3(l.color.r, l.color.g, l.color.b) * l.intensity;
    }
    return light;
}

// Insertion sort: stable for equal depths and free of allocation; there are few cameras.
void Renderer::Impl::SortCameras(const RenderWorld& world) {
    cameras.assign(world.Cameras().begin(), world.Cameras().end());
    for (size_t i = 1; i < cameras.size(); ++i)
        for (size_t j = i; j > 0 && cameras[j]->Depth() < cameras[j - 1]->Depth(); --j)
            std::swap(cameras[j], cameras[j - 1]);
}

void Renderer::Impl::DrawOverlay() {
    char lines[4][24];
    std::snprintf(lines[0], sizeof lines[0], "MS %.1f",
                  double(engine.GetTime().UnscaledDeltaTime()) * 1000.0);
    std::snprintf(lines[1], sizeof lines[1], "CPU %.2f", double(stats.cpuMilliseconds));
    std::snprintf(lines[2], sizeof lines[2], "DC %d", stats.drawCalls);
    std::snprintf(lines[3], sizeof lines[3], "TRI %d", stats.triangles);
    const char* const text[] = {lines[0], lines[1], lines[2], lines[3]};
    pass.DrawOverlay(text, 4, width, height, current);
}

// The frame is the drawable size, so the copy is one to one; while a resize is on its way to
// the render world it is scaled. A textured draw with a program built at start rather than a
// framebuffer blit: llvmpipe makes its blit shaders on the first blit, which cost the first
// frame some 40 ms.
void Renderer::Impl::Present() {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    if (dw > 0 && dh > 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, dw, dh);
        upscale.Draw(direct ? scene.ColorTexture() : frame.ColorTexture(), false);
        glViewport(0, 0, width, height);
    }
    SDL_GL_SwapWindow(window);
}

Renderer::Renderer(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

Renderer::~Renderer() {
    impl_->Release();
}

bool Renderer::Init(void* sdlWindow, int width, int height, std::string* error) {
    if (width < 1 || height < 1)
        throw std::invalid_argument(
            fmt::format("Renderer::Init: size must be positive, got {} x {}", width, height));
    Impl& r = *impl_;
    r.Release();
    if (!sdlWindow) {
        if (error) *error = "no window to render into";
        return false;
    }
    r.window = static_cast<SDL_Window*>(sdlWindow);
    r.width = width;
    r.height = height;
    auto fail = [&] {
        r.Release();
        return false;
    };
    if (!r.CreateContext(error)) return fail();
    SDL_GL_SetSwapInterval(1);  // ignored where there is no vertical sync
    // Values that meshes without normals, uvs or colours read.
    glVertexAttrib3f(gl::kAttribNormal, 0, 1, 0);
    glVertexAttrib2f(gl::kAttribUv, 0, 0);
    glVertexAttrib4f(gl::kAttribColor, 1, 1, 1, 1);
    if (!r.pass.Create(r.es, error) || !r.ui.Create(r.es, error) || !r.upscale.Create(r.es, error))
        return fail();
    r.engine.Module<RenderWorld>().SetScreenSize(width, height);
    // The targets are made by the first frame, at its sizes: the game sets its render scale while
    // its scene loads, so targets made now at this size would be made again. Small ones show now
    // that they can be made here.
    if (!gl::RenderTarget::Supported(r.WantedSamples())) {
        if (error)
            *error =
                fmt::format("the {} x {} offscreen framebuffers are incomplete", width, height);
        return fail();
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Log("Renderer: {} on {}, {} x {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
        reinterpret_cast<const char*>(glGetString(GL_RENDERER)), width, height);
    return true;
}

bool Renderer::DrawableSize(int* width, int* height) const {
    if (!impl_->window) return false;
    SDL_GL_GetDrawableSize(impl_->window, width, height);
    return *width > 0 && *height > 0;
}

void Renderer::Render() {
    Impl& r = *impl_;
    if (!r.MakeCurrent()) return;
    const auto start = std::chrono::steady_clock::now();
    RenderWorld& world = r.engine.Module<RenderWorld>();
    r.SyncTargets(world);
    r.current = RenderStats{};

    r.PrepareItems(world);
    r.SortCameras(world);
    const gl::FrameLight light = r.Light(world);
    // This frame's canvases, shared by every camera.
    UiDrawSource* uiSource = world.UiSource();
    const UiDrawData& uiData = uiSource ? uiSource->BuildUiDrawData(r.engine.GetScene()) : r.noUi;
    r.ui.Upload(uiData);
    r.DrawWorlds(world, light);
    r.ComposeFrame(world);
    r.DrawCanvases(uiData);
    if (r.afterCameras) r.afterCameras();
    if (r.overlay) r.DrawOverlay();
    if (r.direct) r.scene.Resolve();
    r.Present();

    if (!r.glErrorLogged) {
        if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
            LogError("Renderer: GL error 0x{:04x} during the frame", unsigned(e));
            r.glErrorLogged = true;
        }
    }
    if (++r.frames % kGarbageInterval == 0) {
        r.meshes.CollectGarbage();
        r.textures.CollectGarbage();
    }
    r.current.cpuMilliseconds =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
    r.stats = r.current;

    // Last, as the callbacks may change the scene: a renderer is visible when a camera saw it.
    for (const gl::MeshItem& item : r.items)
        item.renderer->SetVisible(item.visible);
}

std::vector<uint8_t> Renderer::ReadPixels() const {
    const Impl& r = *impl_;
    if (!r.MakeCurrent()) return {};
    const size_t row = size_t(r.width) * 4;
    std::vector<uint8_t> pixels(row * size_t(r.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.Output());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's row 0 is the bottom one.
    for (int y = 0; y < r.height / 2; ++y)
        std::swap_ranges(pixels.begin() + std::ptrdiff_t(row * y),
                         pixels.begin() + std::ptrdiff_t(row * (y + 1)),
                         pixels.end() - std::ptrdiff_t(row * (y + 1)));
    return pixels;
}

bool Renderer::SavePng(const std::string& path, std::string* error) const {
    const std::vector<uint8_t> pixels = ReadPixels();
    if (pixels.empty()) {
        if (error) *error = fmt::format("cannot write '{}': the renderer is not initialized", path);
        return false;
    }
    return gl::WritePng(path, impl_->width, impl_->height, pixels.data(), error);
}

int Renderer::Width() const {
    return impl_->width;
}

int Renderer::Height() const {
    return impl_->height;
}

int Renderer::SceneWidth() const {
    return impl_->scene.Width();
}

int Renderer::SceneHeight() const {
    return impl_->scene.Height();
}

const RenderStats& Renderer::LastStats() const {
    return impl_->stats;
}

void Renderer::SetAfterCamerasHook(std::function<void()> hook) {
    impl_->afterCameras = std::move(hook);
}

void Renderer::SetOverlay(bool on) {
    impl_->overlay = on;
}

bool Renderer::Overlay() const {
    return impl_->overlay;
}

}  // namespace engine

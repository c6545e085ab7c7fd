// Renderer: the OpenGL 3.3 core (GLSL ES 3.00 compatible shaders) forward renderer. A frame is
// the render world's frame (the window's drawable pixels) with the play area inside it, drawn in
// three steps:
//   1. the worlds of the cameras, in depth order (sky gradient, opaque lit/unlit meshes with soft
//      blob shadows under shadow casters, transparent meshes, particles, trails, shapes, sprites
//      and full-view covers), into an offscreen target of the play area's size times the quality
//      settings' render scale (at most 1): the rendering resolution;
//   2. that target scaled into the play area of the full-size frame, the sides filled with the
//      render world's sides colour;
//   3. the UI canvases of each camera's layers, in the cameras' order, at full resolution in the
//      play area; then developer tools over the whole frame.
// When the worlds fill the whole frame at full resolution, step 2 is skipped: their target is the
// frame.
// The frame is offscreen (windowed and headless alike) and copied to the window; the last frame
// can be read back or saved as PNG.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    float cpuMilliseconds = 0;  // time spent in Render
};

class Renderer {
public:
    /// `engine` must outlive the renderer.
    explicit Renderer(Engine& engine);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Creates the GL context on `sdlWindow` (an SDL_Window* created with SDL_WINDOW_OPENGL) and
    /// the resources, and sets the render world's frame to width x height pixels, all of it
    /// screen. Returns false with `error` set on failure.
    bool Init(void* sdlWindow, int width, int height, std::string* error);
    /// The window's size in pixels (more than its screen coordinates on a high-dpi display);
    /// false when there is no window.
    bool DrawableSize(int* width, int* height) const;
    /// Draws one frame at the render world's frame size and presents it (swaps the window's
    /// buffers). The targets follow the frame size and the render scale when they change.
    void Render();

    /// The last frame as RGBA8, row 0 at the top, sides included.
    std::vector<uint8_t> ReadPixels() const;
    bool SavePng(const std::string& path, std::string* error) const;
    /// The last frame's size, pixels.
    int Width() const;
    int Height() const;
    /// The size the cameras' worlds were drawn at in the last frame (the rendering resolution).
    int SceneWidth() const;
    int SceneHeight() const;

    const RenderStats& LastStats() const;
    /// Runs each frame after every camera has drawn and before the overlay and the present, with
    /// the GL context current and the frame's target bound (a developer panel draws here).
    void SetAfterCamerasHook(std::function<void()> hook);
    /// A corner overlay with frame ms and draw calls, for developers.
    void SetOverlay(bool on);
    bool Overlay() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

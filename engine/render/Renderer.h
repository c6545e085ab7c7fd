// Renderer: the OpenGL 3.3 core (GLSL ES 3.00 compatible shaders) forward renderer. Each frame it
// draws the render world's cameras in depth order: sky gradient, opaque lit/unlit meshes with
// soft blob shadows under shadow casters, transparent meshes, particles, trails, shapes, sprites
// and full-view covers, then the UI canvases on the camera's layers. It renders into an offscreen
// framebuffer of the requested size (windowed and headless alike) and shows it on the window scaled
// to its drawable size; the last frame can be read back or saved as PNG.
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
    /// the resources; renders at width x height pixels. Returns false with `error` set on failure.
    bool Init(void* sdlWindow, int width, int height, std::string* error);
    void Resize(int width, int height);
    /// Draws one frame and presents it (swaps the window's buffers).
    void Render();

    /// The last frame as RGBA8, row 0 at the top.
    std::vector<uint8_t> ReadPixels() const;
    bool SavePng(const std::string& path, std::string* error) const;
    int Width() const;
    int Height() const;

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

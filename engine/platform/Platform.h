// Platform: the window and its event pump over SDL2, or nothing at all when headless. Each frame
// PumpEvents turns the system's events into pointer input and application notices.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class KeyboardInput;
class PointerInput;

struct PlatformConfig {
    bool headless = false;  ///< no SDL video at all: sizes only, no events
    int width = 540;        ///< window width, screen coordinates (portrait by default)
    int height = 960;       ///< window height, screen coordinates
    std::string title = "Blob Road";
    bool openGL = false;     ///< create the window for an OpenGL context (the renderer's choice)
    bool offscreen = false;  ///< no display: a hidden window on SDL's offscreen driver (EGL)
};

/// What happened to the application during one PumpEvents, for the engine to pass on.
struct ApplicationEvents {
    bool quitRequested = false;   ///< the window was closed or the system asked to quit
    bool pausedChanged = false;   ///< `paused` differs from the previous pump
    bool paused = false;          ///< the application is in the background or lost focus
    bool lowMemory = false;       ///< the system is short of memory
    bool overlayToggled = false;  ///< the developer pressed F3 (frame-time overlay)
};

class Platform {
public:
    Platform();
    ~Platform();  ///< calls Shutdown
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    /// Opens the window (shown, resizable, high-dpi aware), or in headless mode only records the
    /// sizes. Returns false when SDL video or the window is not available, so the caller can fall
    /// back to headless: the reason goes to `error`, or is logged as a warning when `error` is
    /// null. Sizes below 1 are an argument error.
    bool Init(const PlatformConfig& config, std::string* error = nullptr);
    /// Closes the window and SDL video; safe to call twice.
    void Shutdown();

    bool IsHeadless() const { return headless_; }
    /// SDL's video driver ("x11", "wayland", "offscreen", ...); "" when headless.
    std::string VideoDriver() const;
    /// The window is on a display a person can see: false when headless, and on the drivers SDL
    /// picks when there is no display at all (offscreen, dummy).
    bool ShowsWindow() const;
    /// Window size in screen coordinates (the pointer's units), updated on resize.
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Dots per inch of the window's display; 160 when unknown or headless.
    float DisplayDpi() const;
    /// The SDL_Window, for the renderer's .cpp; null when headless.
    void* NativeWindow() const;

    /// Feeds this pump's events to `pointer` (whose frame the caller has begun) and `app` (whose
    /// per-pump flags are reset first). Mouse left button and the first finger are the pointer;
    /// Escape and the Android back key are the back key. Headless, only the screen size is set.
    /// Typed text and the keys of KeyboardInput go to `keyboard`; the system's text input is on
    /// while the keyboard wants text.
    void PumpEvents(PointerInput& pointer, KeyboardInput& keyboard, ApplicationEvents& app);

    /// Sees each SDL_Event (passed as a pointer) before the pump does; returning true keeps it
    /// from the pointer and keyboard (a developer panel under the pointer, for one).
    using EventObserver = std::function<bool(const void* sdlEvent)>;
    void SetEventObserver(EventObserver observer) { observer_ = std::move(observer); }

private:
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
    EventObserver observer_;  // null when headless or not initialized
    bool headless_ = true;
    bool paused_ = false;
    int width_ = 540, height_ = 960;
};

}  // namespace engine

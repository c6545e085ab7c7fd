/*
 * Owns the SDL video subsystem and one window, and turns SDL's event queue into pointer, keyboard
 * and application state. Sdl exists only while a window does, so a null sdl_ stands for headless
 * or shut down, and the other methods test it and fall back to defaults. Once Init has made a
 * window, PumpEvents drains the queue on each call, after reporting the screen size and matching
 * SDL's text input to what the keyboard asks for. It adds to the keyboard's state without clearing
 * it, so BeginFrame has to run before the pump, not after.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/KeyboardInput.h"
#include "engine/platform/PointerInput.h"

#include <stdexcept>

namespace engine {
namespace {
constexpr float kDefaultDpi = 160;
}  // namespace

// The window and the one finger that is the primary pointer while it touches.
struct Platform::Sdl {
    SDL_Window* window = nullptr;
    bool fingerDown = false;
    SDL_TouchID touch = 0;
    SDL_FingerID finger = 0;

    // Finger ids are matched together with their touch device, and fingerDown guards the zero
    // defaults, which could equal a real id.
    bool IsPrimary(const SDL_TouchFingerEvent& f) const {
        return fingerDown && f.touchId == touch && f.fingerId == finger;
    }
};

Platform::Platform() = default;
Platform::~Platform() {
    Shutdown();
}

bool Platform::Init(const PlatformConfig& config, std::string* error) {
    // Checked before Shutdown, so a bad size throws and leaves a window from an earlier Init
    // untouched.
    if (config.width < 1 || config.height < 1)
        throw std::invalid_argument("Platform::Init: window size must be positive");
    Shutdown();
    width_ = config.width;
    height_ = config.height;
    paused_ = false;
    // Headless keeps the configured size but starts no SDL video; sdl_ stays null.
    if (config.headless) return true;

    // On Android the back key is delivered as SDL_SCANCODE_AC_BACK instead of quitting.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // The driver hint is read when video starts, so this must come before SDL_InitSubSystem.
    if (config.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    auto fail = [error](std::string reason) {
        if (error)
            *error = std::move(reason);
        else
            LogWarning("Platform: {}", reason);
        return false;
    };
    // With no display named and no driver chosen, SDL would only find its offscreen driver (after
    // probing Wayland, which complains on the console).
    if (!config.offscreen && !SDL_GetHint(SDL_HINT_VIDEODRIVER) && !SDL_getenv("DISPLAY") &&
        !SDL_getenv("WAYLAND_DISPLAY"))
        return fail("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(fmt::format("SDL video is not available: {}", SDL_GetError()));
    Uint32 flags = config.offscreen
                       ? SDL_WINDOW_HIDDEN
                       : SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.openGL) flags |= SDL_WINDOW_OPENGL;
    SDL_Window* window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width_, height_, flags);
    if (!window) {
        // The message is built first because SDL_QuitSubSystem may change the text SDL_GetError
        // returns. The quit balances the init above, since Shutdown does nothing while sdl_ is
        // null.
        std::string reason =
            fmt::format("cannot create a {}x{} window: {}", width_, height_, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(std::move(reason));
    }
    // The window manager may have chosen another size.
    SDL_GetWindowSize(window, &width_, &height_);
    sdl_ = std::make_unique<Sdl>();
    sdl_->window = window;
    headless_ = false;
    return true;
}

// Does nothing without a window, so it may be called repeatedly and by both Init and the
// destructor. The window goes before the video subsystem it belongs to.
void Platform::Shutdown() {
    if (!sdl_) return;
    SDL_DestroyWindow(sdl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sdl_.reset();
    headless_ = true;
}

std::string Platform::VideoDriver() const {
    const char* driver = sdl_ ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver ? driver : "";
}

bool Platform::ShowsWindow() const {
    // An empty driver name means there is no window to show; offscreen and dummy are SDL drivers
    // that draw to no display.
    const std::string driver = VideoDriver();
    return !driver.empty() && driver != "offscreen" && driver != "dummy";
}

float Platform::DisplayDpi() const {
    if (!sdl_) return kDefaultDpi;
    const int display = SDL_GetWindowDisplayIndex(sdl_->window);
    float dpi = 0;
    // Written as !(dpi > 0) so that NaN is refused along with zero and negative values; each
    // failure falls back to 160.
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || !(dpi > 0))
        return kDefaultDpi;
    return dpi;
}

// The pointer is the SDL_Window itself, not the system's handle, and still belongs to Platform: it
// dangles after Shutdown or another Init.
void* Platform::NativeWindow() const {
    return sdl_ ? sdl_->window : nullptr;
}

namespace {

// Editing keys repeat while held; the backquote (developer console) does not.
void FeedKey(SDL_Scancode code, bool repeat, KeyboardInput& keyboard) {
    // Scancodes name key positions, so the console key is the one left of 1 on a US keyboard,
    // whatever the layout.
    switch (code) {
        case SDL_SCANCODE_GRAVE:
            if (!repeat) keyboard.KeyPressed(Key::Backquote);
            break;
        case SDL_SCANCODE_BACKSPACE:
            keyboard.KeyPressed(Key::Backspace);
            break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            keyboard.KeyPressed(Key::Enter);
            break;
        case SDL_SCANCODE_TAB:
            keyboard.KeyPressed(Key::Tab);
            break;
        default:
            break;
    }
}

}  // namespace

void Platform::PumpEvents(PointerInput& pointer, KeyboardInput& keyboard, ApplicationEvents& app) {
    app.quitRequested = false;
    app.lowMemory = false;
    app.overlayToggled = false;
    // pausedChanged compares the state before and after the whole pump, so losing and regaining
    // focus within one call reports no change.
    const bool wasPaused = paused_;
    pointer.SetScreenSize(width_, height_);

    if (sdl_ && keyboard.TextInputWanted() != bool(SDL_IsTextInputActive())) {
        if (keyboard.TextInputWanted())
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }

    SDL_Event e;
    while (sdl_ && SDL_PollEvent(&e)) {
        // The observer sees each event first. Consuming one holds back presses, typed text and
        // named keys, but releases and motion still go through, so a press that began earlier can
        // end.
        const bool consumed = observer_ && observer_(&e);
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                app.quitRequested = true;
                break;
            case SDL_APP_LOWMEMORY:
                app.lowMemory = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                paused_ = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                paused_ = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    paused_ = true;
                    // The release may go to another window: end the press rather than stick.
                    pointer.PointerUp();
                    sdl_->fingerDown = false;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    paused_ = false;
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && e.window.data1 > 0 &&
                           e.window.data2 > 0) {
                    width_ = e.window.data1;
                    height_ = e.window.data2;
                    pointer.SetScreenSize(width_, height_);
                }
                break;
            // SDL also reports each touch as a mouse event (which == SDL_TOUCH_MOUSEID) and, where
            // asked to, each click as a touch (SDL_MOUSE_TOUCHID): those copies are skipped.
            case SDL_MOUSEBUTTONDOWN:
                if (!consumed && e.button.which != SDL_TOUCH_MOUSEID &&
                    e.button.button == SDL_BUTTON_LEFT)
                    pointer.PointerDown(float(e.button.x), float(e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    pointer.PointerUp();
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    pointer.PointerMove(float(e.motion.x), float(e.motion.y));
                break;
            // Finger positions are normalized to the window (0..1, top-left origin).
            case SDL_FINGERDOWN:
                // Only the first finger drives the pointer; further ones are ignored until it
                // lifts or the window loses focus.
                if (consumed || e.tfinger.touchId == SDL_MOUSE_TOUCHID || sdl_->fingerDown) break;
                sdl_->fingerDown = true;
                sdl_->touch = e.tfinger.touchId;
                sdl_->finger = e.tfinger.fingerId;
                // With a width of 540, a finger at x = 0.5 lands at 270.
                pointer.PointerDown(e.tfinger.x * float(width_), e.tfinger.y * float(height_));
                break;
            case SDL_FINGERMOTION:
                if (sdl_->IsPrimary(e.tfinger))
                    pointer.PointerMove(e.tfinger.x * float(width_), e.tfinger.y * float(height_));
                break;
            case SDL_FINGERUP:
                if (!sdl_->IsPrimary(e.tfinger)) break;
                sdl_->fingerDown = false;
                // Moves to the lift point first, so the release happens there even if no motion
                // event preceded it.
                pointer.PointerMove(e.tfinger.x * float(width_), e.tfinger.y * float(height_));
                pointer.PointerUp();
                break;
            case SDL_TEXTINPUT:
                if (!consumed) keyboard.TypeText(e.text.text);
                break;
            case SDL_KEYDOWN:
                if (!consumed) FeedKey(e.key.keysym.scancode, e.key.repeat != 0, keyboard);
                // Back ignores consumed, and repeats are dropped so that holding the key counts
                // once.
                if (!e.key.repeat && (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                                      e.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
                    pointer.BackPressed();
                if (!e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F3)
                    app.overlayToggled = true;
                break;
            default:
                break;
        }
    }
    app.pausedChanged = paused_ != wasPaused;
    app.paused = paused_;
}

}  // namespace engine

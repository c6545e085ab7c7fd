// DevPanel: the developer panel layer over Dear ImGui. Attached to an application that renders
// (a window, or offscreen frames), it owns an ImGui context, sees the platform's events first
// (a press or typing that lands on a panel is kept from the game) and, each drawn frame after
// the cameras, runs the draw callback between ImGui's NewFrame and Render and draws the panels
// over the frame. Without a renderer (headless) it stays inactive and creates no GL objects.
//
// One per engine: Engine::Module<DevPanel>(). The widget calls are valid only inside the draw
// callback (elsewhere they do nothing and return false). ImGui's types stay in DevPanel.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Engine;
class KeyboardInput;
class Platform;
class Renderer;

/// What the panel hooks: the window's event pump, the renderer that draws the frames, and the
/// keyboard whose text input follows the panel's focused field. All caller-owned.
struct DevPanelHost {
    Platform* platform = nullptr;
    Renderer* renderer = nullptr;
    KeyboardInput* keyboard = nullptr;
};

class DevPanel {
public:
    using DrawCallback = std::function<void(DevPanel&)>;

    explicit DevPanel(Engine& engine);
    ~DevPanel();
    DevPanel(const DevPanel&) = delete;
    DevPanel& operator=(const DevPanel&) = delete;

    /// Hooks the host's platform events and renderer. Returns false, doing nothing, when it has no
    /// renderer or window. Attaching again to the same host changes nothing. The host's parts must
    /// outlive the attachment: it ends at Shutdown, at the application's quit notice or with this
    /// module.
    bool Attach(const DevPanelHost& host);
    /// Unhooks and frees the ImGui context and its backends; safe to call when not attached.
    void Shutdown();
    /// True while attached to a renderer.
    bool IsActive() const;
    /// The callback that submits the panels, once per drawn frame; null draws nothing.
    void SetDraw(DrawCallback draw) { draw_ = std::move(draw); }
    /// Frames in which the draw callback ran.
    int64_t FramesDrawn() const { return framesDrawn_; }

    // --- widgets (inside the draw callback) -------------------------------------------------
    /// Opens a window (first placed at `x`, `y` with `width`, pixels from the top left). End must
    /// follow whatever it returns; false means it is collapsed and its content may be skipped.
    bool Begin(const char* title, float x = 10, float y = 10, float width = 320);
    void End();
    /// A check box; true when the user changed `value` this frame.
    bool Checkbox(const char* label, bool& value);
    /// A one-line text field, greyed and read-only unless `editable`; true when the user changed
    /// `text` this frame.
    bool InputText(const char* label, std::string& text, bool editable);
    /// A choice among `options`; true when the user picked another `index` this frame.
    bool Combo(const char* label, int& index, const std::vector<std::string>& options);
    /// True when clicked this frame.
    bool Button(const char* label);
    /// A line of plain text.
    void Text(std::string_view text);

private:
    struct Imgui;

    void Release(bool unhook);
    bool ProcessEvent(const void* sdlEvent);
    void DrawFrame();

    Engine& engine_;
    DevPanelHost host_;
    bool attached_ = false;
    std::unique_ptr<Imgui> imgui_;
    DrawCallback draw_;
    EventId quitHandler_ = 0;
    int64_t framesDrawn_ = 0;
    bool inFrame_ = false;
};

}  // namespace engine

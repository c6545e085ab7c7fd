#include "engine/debug/DevPanel.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyboardInput.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

namespace engine {

// The ImGui context and which of its backends are up. The GL backend starts on the first drawn
// frame, inside the renderer's hook, where the renderer's context is current.
struct DevPanel::Imgui {
    ImGuiContext* context = nullptr;
    bool platformUp = false;
    bool glUp = false;
    bool glFailed = false;         // the GL backend could not start: draw nothing, say it once
    bool wantedTextInput = false;  // the panel asked the platform for text input
};

DevPanel::DevPanel(Engine& engine) : engine_(engine) {}

// The module goes with the engine, after the application's platform and renderer: they are not
// touched here.
DevPanel::~DevPanel() {
    Release(false);
}

bool DevPanel::IsActive() const {
    return imgui_ != nullptr;
}

bool DevPanel::Attach(const DevPanelHost& host) {
    if (attached_ && host_.platform == host.platform && host_.renderer == host.renderer)
        return true;
    if (attached_) Shutdown();
    Renderer* renderer = host.renderer;
    void* window = host.platform ? host.platform->NativeWindow() : nullptr;
    if (!renderer || !window || !host.keyboard) return false;

    auto imgui = std::make_unique<Imgui>();
    imgui->context = ImGui::CreateContext();
    ImGui::SetCurrentContext(imgui->context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // panels open where the code places them; nothing is written
    io.LogFilename = nullptr;
    // Readable on a phone-sized portrait window: the default font is 13 px at 400 px wide.
    io.FontGlobalScale = std::max(1.0f, float(host.platform->Width()) / 400.0f);
    ImGui::StyleColorsDark();
    imgui->platformUp =
        ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window), SDL_GL_GetCurrentContext());
    if (!imgui->platformUp) {
        LogWarning("DevPanel: ImGui's SDL2 backend did not start; the developer panel is off");
        ImGui::DestroyContext(imgui->context);
        return false;
    }
    imgui_ = std::move(imgui);
    host_ = host;
    attached_ = true;
    host_.platform->SetEventObserver([this](const void* e) { return ProcessEvent(e); });
    renderer->SetAfterCamerasHook([this] { DrawFrame(); });
    quitHandler_ = engine_.ApplicationQuitting.Add([this] { Shutdown(); });
    return true;
}

void DevPanel::Shutdown() {
    Release(true);
}

void DevPanel::Release(bool unhook) {
    if (!imgui_) return;
    if (attached_ && unhook) {
        host_.platform->SetEventObserver(nullptr);
        host_.renderer->SetAfterCamerasHook(nullptr);
        if (imgui_->wantedTextInput) host_.keyboard->SetTextInputWanted(false);
    }
    engine_.ApplicationQuitting.Remove(quitHandler_);
    quitHandler_ = 0;
    ImGui::SetCurrentContext(imgui_->context);
    // The GL objects go with the renderer's context; without one current they are already gone.
    if (imgui_->glUp && SDL_GL_GetCurrentContext()) ImGui_ImplOpenGL3_Shutdown();
    if (imgui_->platformUp) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(imgui_->context);
    imgui_.reset();
    host_ = {};
    attached_ = false;
    inFrame_ = false;
}

bool DevPanel::ProcessEvent(const void* sdlEvent) {
    if (!imgui_) return false;
    ImGui::SetCurrentContext(imgui_->context);
    const auto* e = static_cast<const SDL_Event*>(sdlEvent);
    ImGui_ImplSDL2_ProcessEvent(e);
    // What ImGui wanted at the end of the last frame decides who gets this event.
    const ImGuiIO& io = ImGui::GetIO();
    switch (e->type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
            return io.WantCaptureMouse;
        case SDL_TEXTINPUT:
        case SDL_KEYDOWN:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void DevPanel::DrawFrame() {
    if (!imgui_ || !draw_ || imgui_->glFailed) return;
    ImGui::SetCurrentContext(imgui_->context);
    if (!imgui_->glUp) {
        // The backend is built for desktop GL; an ES context (as on phones) goes without panel.
        if (!epoxy_is_desktop_gl() || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
            LogWarning(
                "DevPanel: ImGui's OpenGL3 backend needs desktop GL 3.3; the developer "
                "panel is off");
            imgui_->glFailed = true;
            return;
        }
        imgui_->glUp = true;
    }
    ImGui_ImplOpenGL3_NewFrame();
    // Panels are laid out in the window's screen coordinates (the pointer's units) and drawn into
    // the renderer's frame, which has the window's drawable pixels: the backend sets both.
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    ImGui::NewFrame();
    inFrame_ = true;
    try {
        draw_(*this);
    } catch (const std::exception& ex) {
        LogError("DevPanel: the draw callback failed: {}", ex.what());
        ImGui::ErrorCheckEndFrameRecover(nullptr);
    }
    inFrame_ = false;
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    ++framesDrawn_;

    if (io.WantTextInput != imgui_->wantedTextInput) {
        imgui_->wantedTextInput = io.WantTextInput;
        host_.keyboard->SetTextInputWanted(io.WantTextInput);
    }
}

bool DevPanel::Begin(const char* title, float x, float y, float width) {
    if (!inFrame_) return false;
    ImGui::SetNextWindowPos(ImVec2(x, y), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(width, 0), ImGuiCond_FirstUseEver);
    return ImGui::Begin(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize);
}

void DevPanel::End() {
    if (inFrame_) ImGui::End();
}

bool DevPanel::Checkbox(const char* label, bool& value) {
    return inFrame_ && ImGui::Checkbox(label, &value);
}

bool DevPanel::InputText(const char* label, std::string& text, bool editable) {
    if (!inFrame_) return false;
    ImGui::BeginDisabled(!editable);
    const bool changed =
        ImGui::InputText(label, &text, editable ? 0 : ImGuiInputTextFlags_ReadOnly);
    ImGui::EndDisabled();
    return changed;
}

bool DevPanel::Combo(const char* label, int& index, const std::vector<std::string>& options) {
    if (!inFrame_) return false;
    auto getter = [](void* data, int i, const char** out) {
        const auto& list = *static_cast<const std::vector<std::string>*>(data);
        *out = list[size_t(i)].c_str();
        return true;
    };
    return ImGui::Combo(label, &index, getter,
                        const_cast<void*>(static_cast<const void*>(&options)), int(options.size()));
}

bool DevPanel::Button(const char* label) {
    return inFrame_ && ImGui::Button(label);
}

void DevPanel::Text(std::string_view text) {
    if (inFrame_) ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

}  // namespace engine

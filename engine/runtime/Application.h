// Application: one run of the game. It wires the engine to the platform (window or headless),
// the pointer (live or replayed from a pointer script), the preference store, the publisher
// notices, haptics, the device facts and the trace, then runs frames until the run ends: the
// window closes, or the --seconds / --frames limit is reached. Headless frames advance exactly
// 1/60 s of real time each, so a run with the same inputs and seed gives the same trace. Without a
// seed it takes one from the system's entropy (and the trace's start event records it).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayArea.h"
#include "engine/platform/DesktopHaptics.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/KeyboardInput.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PointerInput.h"
#include "engine/platform/PointerRecorder.h"
#include "engine/platform/PointerScript.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Publisher.h"
#include "engine/render/Renderer.h"
#include "engine/render/VisibilityCheck.h"

namespace engine {

/// A PNG of the frame at `seconds` of real time.
struct ScreenshotRequest {
    std::string path;
    double seconds = 0;
};

struct ApplicationOptions {
    bool headless = false;
    std::vector<ScreenshotRequest> screenshots;  // headless too: rendered offscreen
    bool offscreenRendering = false;  // headless: draw every frame offscreen even without shots
    double seconds = -1;              // real seconds to run; negative: no limit
    int64_t frames = -1;              // frames to run; negative: no limit
    std::string inputPath;            // pointer script to replay
    /// Writes the run's pointer input to this file as a pointer script (PointerRecorder); a
    /// window's frames then advance 1/60 s each, as headless ones do, so a headless replay meets
    /// every event in the same frame. Empty: nothing is recorded.
    std::string recordPath;
    std::string tracePath;  // "-" for standard output
    /// A WAV file for the run's mixed sound, rendered in step with the frames (16-bit stereo,
    /// 48 kHz) instead of playing it; empty: a window plays on the default device, and a headless
    /// run opens no sound device.
    std::string audioOutPath;
    std::string dataDir;  // preference store folder; empty: the user's data directory
    std::optional<SystemLanguage> language;
    int width = 540, height = 960;
    /// The widest play area, width / height: the game is portrait, and in a wider window it keeps
    /// a centred 3:4 area (the widest screen its layout knows) with the sides filled. 0: any.
    float maxAspect = 0.75f;
    std::optional<float> dpi;
    std::optional<uint64_t> seed;  // empty: drawn from the system's entropy
    bool developmentBuild = true;
};

/// Frames, times and event counts of a finished run, and what of it failed.
struct RunSummary {
    int64_t frames = 0;
    double realSeconds = 0, gameSeconds = 0;
    int warnings = 0, errors = 0;
    std::string notSaved;       // "PATH: reason" when the preference store kept nothing on disk
    int failedScreenshots = 0;  // not written, or requested past the end of the run
    std::string traceError;     // why the trace file could not be written; empty when it could
    std::string audioError;   // why the --audio-out file could not be written; empty when it could
    std::string recordError;  // why the --record file could not be written; empty when it could
    /// Every requested screenshot was written, every trace line reached its file, the sound its
    /// file and the recorded pointer script its file.
    bool Succeeded() const {
        return failedScreenshots == 0 && traceError.empty() && audioError.empty() &&
               recordError.empty();
    }
    std::string Describe(const Trace& trace) const;
};

class Application {
public:
    explicit Application(ApplicationOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Opens the trace, the pointer script, the platform and the preference store. Returns false
    /// with `error` set for problems the user must fix (a bad pointer script, an unwritable trace).
    /// A window that cannot be opened, or would show on no display (SDL's offscreen or dummy
    /// driver), makes the run headless; NoDisplay() then says why, for the caller to tell.
    bool Init(std::string* error);
    /// Builds the scene with `build` (one creation phase) and runs frames until the run ends.
    RunSummary Run(const std::function<void(Application&)>& build);

    // The pieces of Run, for tests that drive frames themselves.
    /// Builds the scene with `build` as one creation phase and connects the input pump.
    void Load(const std::function<void(Application&)>& build);
    /// Runs one frame: 1/60 s headless, or the real time since the last frame in a window.
    void StepFrame();
    /// True once the window closed or the --seconds / --frames limit is reached.
    bool Finished() const;
    /// Notifies quit and returns the run's figures.
    RunSummary Finish();
    /// Ends the run after this frame, as closing the window does.
    void RequestQuit() { quit_ = true; }
    /// Feeds a pointer event in the next frame, as if it came from the device (time is ignored).
    void Inject(const PointerScriptEvent& event) { injected_.push_back(event); }
    /// The recorder of --record, or null when the run records nothing.
    PointerRecorder* Recorder() { return recorder_.get(); }

    Engine& GetEngine() { return engine_; }
    PointerInput& Pointer() { return pointer_; }
    KeyboardInput& Keyboard() { return keyboard_; }
    /// The window and its event pump (for tools that watch the system's events).
    Platform& GetPlatform() { return platform_; }
    PreferenceStore& Prefs() { return prefs_; }
    Publisher& GetPublisher() { return publisher_; }
    /// The device haptic pulses go to: the desktop's (no motor, unsupported) unless one is set.
    Haptics& GetHaptics() { return hapticsDevice_ ? *hapticsDevice_ : haptics_; }
    /// Sends haptics to `device` (caller-owned, valid until replaced or the run ends); null
    /// restores the desktop's.
    void SetHaptics(Haptics* device) { hapticsDevice_ = device; }
    const DeviceInfo& Device() const { return device_; }
    const ApplicationOptions& Options() const { return options_; }
    /// Frames advance 1/60 s each, with no window on screen (there may be an offscreen one).
    bool IsHeadless() const { return headless_; }
    /// Why a window was asked for and the run is headless instead; empty otherwise.
    const std::string& NoDisplay() const { return noDisplay_; }
    /// The run's random seed: the one given, or the one drawn from the system.
    uint64_t Seed() const { return seed_; }
    /// The GL renderer, or null when nothing is drawn (headless without screenshots).
    Renderer* GetRenderer() { return renderer_.get(); }
    /// The sound: the engine's audio module, open on the default device (a window), a loopback
    /// device writing --audio-out, or no device (headless, or none found).
    AudioEngine& Audio() { return engine_.Module<AudioEngine>(); }

private:
    void PumpInput();
    void Feed(PointerInput& pointer, const PointerScriptEvent& event);
    bool InitRecorder(std::string* error);
    bool InitRenderer(std::string* error);
    bool InitAudio(std::string* error);
    /// Opens the preference store in the data folder (or says why progress is not saved).
    void OpenStore();
    void StepAudio(double realDelta);
    bool SyncScreen();
    void LogPlayArea() const;
    void RenderFrame();

    ApplicationOptions options_;
    uint64_t seed_;  // before engine_, which is seeded with it
    Engine engine_;
    Platform platform_;
    PointerInput pointer_;
    KeyboardInput keyboard_;
    std::optional<PointerScript> script_;
    std::vector<PointerScriptEvent> injected_;
    std::unique_ptr<PointerRecorder> recorder_;
    PointerInput recordedPointer_;  // while recording, the input the recorder reads
    PreferenceStore prefs_;
    Publisher publisher_;
    DesktopHaptics haptics_;
    Haptics* hapticsDevice_ = nullptr;  // caller-owned; null: haptics_
    DeviceInfo device_;
    ApplicationEvents appEvents_;
    std::unique_ptr<Renderer> renderer_;
    VisibilityCheck visibility_;  // the renderers' visibility while no renderer draws
    std::vector<ScreenshotRequest> pendingShots_;  // sorted by time
    int failedShots_ = 0;
    bool firstFrameShown_ = false;  // the "firstFrame" event is written
    WavWriter audioOut_;
    std::string noDisplay_;
    bool headless_ = false;
    bool quit_ = false;
    int warnings_ = 0, errors_ = 0;
    int logCounter_ = -1;
    double lastFrameTime_ = -1;  // steady-clock seconds of the last windowed frame
    PlayArea playArea_;          // the last play area logged, pixels
    int frameWidth_ = 0, frameHeight_ = 0;
};

}  // namespace engine

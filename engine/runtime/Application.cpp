#include "engine/runtime/Application.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <thread>

#include <unistd.h>

#include "engine/core/BackgroundTask.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessClock.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UiFonts.h"

namespace engine {
namespace {
constexpr double kHeadlessFrame = 1.0 / 60.0;

// `word` as a shell reads it back: as it is when it is plain, else in single quotes.
std::string ShellWord(const std::string& word) {
    const bool plain = !word.empty() && word.find_first_not_of(
                                            "abcdefghijklmnopqrstuvwxyz"
                                            "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789_./+-=:,@") == std::string::npos;
    if (plain) return word;
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// 64 bits from the system's entropy source; the clock and the process id where it has none.
uint64_t SystemSeed() {
    try {
        std::random_device device;
        return (uint64_t{device()} << 32) ^ device();
    } catch (const std::exception&) {
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        return static_cast<uint64_t>(ticks) * 0x9E3779B97F4A7C15ull ^ uint64_t(::getpid());
    }
}

// The default data folder used to be named twice (BlobRoad/BlobRoad): a store left there moves up
// to `dir`, with its journal files, unless `dir` has one of its own.
void MoveStoreUp(const std::string& oldDir, const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path name = fs::path(PreferenceStore::PathIn(dir)).filename();
    const fs::path from = fs::path(oldDir) / name, to = fs::path(dir) / name;
    if (fs::exists(to, ec) || !fs::is_regular_file(from, ec)) return;
    for (const char* suffix : {"-wal", "-shm", "-journal", ""}) {
        const fs::path file = from.string() + suffix;
        if (fs::exists(file, ec)) fs::rename(file, to.string() + suffix, ec);
        if (ec) {
            LogWarning("Cannot move the preference store {} to {}: {}", file.string(), dir,
                       ec.message());
            return;
        }
    }
    fs::remove(oldDir, ec);  // only when nothing else is in it
    Log("Preference store moved from {} to {}", from.string(), to.string());
}
}  // namespace

Application::Application(ApplicationOptions options)
    : options_(std::move(options)),
      seed_(options_.seed ? *options_.seed : SystemSeed()),
      engine_(seed_),
      publisher_(&engine_.GetTrace()) {
    logCounter_ = AddLogListener([this](LogLevel level, std::string_view) {
        if (level == LogLevel::Warning) ++warnings_;
        if (level == LogLevel::Error) ++errors_;
    });
}

Application::~Application() {
    RemoveLogListener(logCounter_);
    engine_.GetTrace().DetachLog();
}

bool Application::Init(std::string* error) {
    Trace& trace = engine_.GetTrace();
    if (!options_.tracePath.empty() && !trace.Open(options_.tracePath, error)) return false;
    trace.AttachLog();
    // The trace owns standard output when it writes there; the console log moves out of its way.
    if (options_.tracePath == "-") SetConsoleLog(true, LogLevel::Warning);

    if (!options_.inputPath.empty()) {
        script_ = PointerScript::Load(options_.inputPath, error);
        if (!script_) return false;
    }

    // Frames are drawn in a window, or offscreen when a headless run wants screenshots. A window
    // nobody can see (no display: SDL falls back to its offscreen or dummy driver) would run
    // unseen and unended, so the run goes headless instead and says why through NoDisplay().
    const bool wantScreenshots = !options_.screenshots.empty() || options_.offscreenRendering;
    // Frames with text are coming: the fonts load on another thread while the driver does; so
    // does the preference store, whose lines are said where it is taken, as before.
    if (!options_.headless || wantScreenshots) engine_.Module<UiFonts>().LoadInBackground();
    BackgroundTask<bool> store([this] {
        OpenStore();
        return true;
    });
    headless_ = options_.headless;
    PlatformConfig config;
    config.width = options_.width;
    config.height = options_.height;
    std::string reason;
    if (!headless_) {
        config.openGL = true;
        if (!platform_.Init(config, &reason)) {
            noDisplay_ = reason;
        } else if (!platform_.ShowsWindow()) {
            noDisplay_ =
                fmt::format("SDL's {} video driver shows no window", platform_.VideoDriver());
            platform_.Shutdown();
        }
        headless_ = !noDisplay_.empty();
    }
    if (headless_) {
        config.headless = !wantScreenshots;
        config.offscreen = wantScreenshots;
        config.openGL = wantScreenshots;
        if (!platform_.Init(config, &reason)) {
            *error = "screenshots need an OpenGL surface, and none could be created: " + reason;
            return false;
        }
    }
    if (!platform_.IsHeadless() && !InitRenderer(error)) {
        if (wantScreenshots) return false;
        LogWarning("Rendering is not available: {}", *error);
        error->clear();
    }
    // Without a renderer the frames still report what the cameras would see.
    if (!renderer_)
        engine_.SetRenderHook([this] { visibility_.Run(engine_.Module<RenderWorld>()); });
    if (!InitAudio(error)) return false;
    pendingShots_ = options_.screenshots;
    std::stable_sort(pendingShots_.begin(), pendingShots_.end(),
                     [](const ScreenshotRequest& a, const ScreenshotRequest& b) {
                         return a.seconds < b.seconds;
                     });
    pointer_.SetScreenSize(platform_.Width(), platform_.Height());
    recordedPointer_.SetScreenSize(platform_.Width(), platform_.Height());
    SyncScreen();

    // The game's screen is the play area.
    device_.width = playArea_.width;
    device_.height = playArea_.height;
    device_.dpi = options_.dpi.value_or(platform_.DisplayDpi());
    device_.language = options_.language.value_or(DeviceInfo::DetectSystemLanguage());
    device_.developmentBuild = options_.developmentBuild;

    store.Take();
    prefs_.Written.Add([&trace](std::string_view key) { trace.Emit("prefs", {{"key", key}}); });
    return InitRecorder(error);
}

void Application::OpenStore() {
    std::string dir = options_.dataDir;
    if (dir.empty()) {
        dir = PreferenceStore::DefaultDirectory("", "BlobRoad");
        if (!dir.empty()) MoveStoreUp(dir + "/BlobRoad", dir);
    }
    // A store that cannot be used says so once (the store itself when its file fails); the
    // closing summary says it again.
    if (!dir.empty())
        prefs_.Open(PreferenceStore::PathIn(dir));
    else
        LogWarning("progress will not be saved: {}", prefs_.Problem());
}

bool Application::InitRecorder(std::string* error) {
    if (options_.recordPath.empty()) return true;
    recorder_ = std::make_unique<PointerRecorder>();
    std::string reason;
    if (!recorder_->Open(options_.recordPath, &reason)) {
        *error = fmt::format("--record cannot write the pointer script {}", reason);
        recorder_.reset();
        return false;
    }
    recorder_->HeaderLine("Blob Road pointer script, recorded with --record");
    recorder_->HeaderLine(fmt::format("seed {}", seed_));
    recorder_->HeaderLine(
        fmt::format("size {}x{}, dpi {}", device_.width, device_.height, device_.dpi));
    return true;
}

// --audio-out renders a loopback device into the file frame by frame; a window plays on the
// default device (none: said once, the run goes on silent); a headless run opens nothing.
bool Application::InitAudio(std::string* error) {
    AudioEngine& audio = Audio();
    std::string reason;
    if (!options_.audioOutPath.empty()) {
        if (!audio.OpenLoopback(&reason)) {
            *error = "--audio-out " + options_.audioOutPath + ": " + reason;
            return false;
        }
        if (!audioOut_.Open(options_.audioOutPath, AudioEngine::kChannels, AudioEngine::kSampleRate,
                            &reason)) {
            audio.Close();
            *error = "--audio-out cannot write " + reason;
            return false;
        }
        audio.SetOutput([this](const int16_t* samples, std::size_t frames) {
            audioOut_.Write(samples, frames);
        });
        return true;
    }
    if (!headless_ && !audio.OpenDevice(&reason))
        LogWarning("no audio device: {}; the game plays without sound", reason);
    return true;
}

void Application::StepAudio(double realDelta) {
    Audio().Update(realDelta);
}

bool Application::InitRenderer(std::string* error) {
    auto renderer = std::make_unique<Renderer>(engine_);
    if (!renderer->Init(platform_.NativeWindow(), platform_.Width(), platform_.Height(), error))
        return false;
    renderer_ = std::move(renderer);
    engine_.SetRenderHook([this] { RenderFrame(); });
    return true;
}

void Application::RenderFrame() {
    renderer_->Render();
    // How long the program took to show something: the start-up figure.
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        const double ms = std::round(ProcessClock::Milliseconds() * 10) / 10;
        engine_.GetTrace().Emit("firstFrame", {{"ms", ms}});
    }
    // Every request due by this frame's real time is taken from this frame.
    const double now = engine_.GetTime().UnscaledTime() + 1e-6;
    while (!pendingShots_.empty() && pendingShots_.front().seconds <= now) {
        const ScreenshotRequest shot = pendingShots_.front();
        pendingShots_.erase(pendingShots_.begin());
        std::string error;
        if (renderer_->SavePng(shot.path, &error)) {
            Log("Screenshot {} at {:.3f} s", shot.path, engine_.GetTime().UnscaledTime());
        } else {
            ++failedShots_;
            LogError("Screenshot {} failed: {}", shot.path, error);
        }
    }
}

void Application::Feed(PointerInput& pointer, const PointerScriptEvent& e) {
    const Vector2 px = pointer.ViewportToPixels(e.x, e.y);
    switch (e.kind) {
        case PointerScriptEvent::Kind::Down:
            pointer.PointerDown(px.x, px.y);
            break;
        case PointerScriptEvent::Kind::Move:
            pointer.PointerMove(px.x, px.y);
            break;
        case PointerScriptEvent::Kind::Up:
            pointer.PointerUp();
            break;
        case PointerScriptEvent::Kind::Back:
            pointer.BackPressed();
            break;
    }
}

// While recording, the device, the script and the injected events feed recordedPointer_; the
// game's pointer is fed the recorder's events for the frame, exactly as a replay will feed them.
void Application::PumpInput() {
    PointerInput& fed = recorder_ ? recordedPointer_ : pointer_;
    pointer_.BeginFrame();
    recordedPointer_.BeginFrame();
    keyboard_.BeginFrame();
    platform_.PumpEvents(fed, keyboard_, appEvents_);
    const double now = engine_.GetTime().UnscaledTime();
    if (script_)
        for (const PointerScriptEvent& e : script_->TakeDue(now))
            Feed(fed, e);
    for (const PointerScriptEvent& e : injected_)
        Feed(fed, e);
    injected_.clear();
    if (recorder_) {
        pointer_.SetScreenSize(platform_.Width(), platform_.Height());
        for (const PointerScriptEvent& e : recorder_->Frame(now, recordedPointer_))
            Feed(pointer_, e);
    }
    // A replay has no focus changes: a recorded run plays on through them, as its replay will.
    if (appEvents_.pausedChanged && !recorder_) engine_.NotifyPause(appEvents_.paused);
    if (appEvents_.lowMemory) engine_.NotifyLowMemory();
    if (appEvents_.quitRequested) quit_ = true;
    if (appEvents_.overlayToggled && renderer_) renderer_->SetOverlay(!renderer_->Overlay());
    if (SyncScreen()) LogPlayArea();
}

// The frame is the window's drawable pixels (more than its screen coordinates on a high-dpi
// display), or its size when nothing is drawn; the play area in it is the scene's screen and
// where the pointer plays. True when either changed.
bool Application::SyncScreen() {
    int w = platform_.Width(), h = platform_.Height();
    if (renderer_ && !renderer_->DrawableSize(&w, &h)) {
        w = platform_.Width();
        h = platform_.Height();
    }
    const PlayArea area = PlayArea::Fit(w, h, options_.maxAspect);
    pointer_.SetPlayArea(area, w, h);
    recordedPointer_.SetPlayArea(area, w, h);
    if (area == playArea_ && w == frameWidth_ && h == frameHeight_) return false;
    playArea_ = area;
    frameWidth_ = w;
    frameHeight_ = h;
    engine_.Module<RenderWorld>().SetFrame(w, h, area);
    return true;
}

void Application::LogPlayArea() const {
    Log("Play area {}x{} at {},{} in a {}x{} window", playArea_.width, playArea_.height,
        playArea_.x, playArea_.y, frameWidth_, frameHeight_);
}

bool Application::Finished() const {
    const Time& time = engine_.GetTime();
    if (quit_) return true;
    if (options_.frames >= 0 && time.FrameCount() >= options_.frames) return true;
    // A microsecond of slack so 180 frames of 1/60 s make exactly 3 s.
    if (options_.seconds >= 0 && time.UnscaledTime() + 1e-6 >= options_.seconds) return true;
    return false;
}

void Application::Load(const std::function<void(Application&)>& build) {
    engine_.SetPlatformHook([this] { PumpInput(); });
    engine_.GetTrace().Emit("start", {{"headless", headless_},
                                      {"width", device_.width},
                                      {"height", device_.height},
                                      {"language", SystemLanguageName(device_.language)},
                                      {"seed", seed_}});
    LogPlayArea();
    engine_.LoadScene([&](Scene&) { build(*this); });
}

void Application::StepFrame() {
    if (headless_) {
        engine_.Step(kHeadlessFrame);
        StepAudio(kHeadlessFrame);
        return;
    }
    using Clock = std::chrono::steady_clock;
    auto seconds = [] {
        return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    };
    if (lastFrameTime_ < 0) lastFrameTime_ = seconds() - kHeadlessFrame;
    // No target set (-1): the platform default of 60 frames per second, as on phones.
    const int target = engine_.GetTime().TargetFrameRate();
    const int fps = target > 0 ? target : 60;
    {
        const double wait = lastFrameTime_ + 1.0 / fps - seconds();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    const double now = seconds();
    // A recorded run takes the frame times a headless replay will (see recordPath).
    const double delta = recorder_ ? kHeadlessFrame : now - lastFrameTime_;
    engine_.Step(delta);
    StepAudio(delta);
    lastFrameTime_ = now;
}

RunSummary Application::Finish() {
    engine_.NotifyQuit();
    failedShots_ += static_cast<int>(pendingShots_.size());
    for (const ScreenshotRequest& shot : pendingShots_)
        LogError("Screenshot {} was not taken: the run ended at {:.3f} s, before {} s", shot.path,
                 engine_.GetTime().UnscaledTime(), shot.seconds);
    pendingShots_.clear();
    RunSummary s;
    if (audioOut_.IsOpen()) {
        Audio().SetOutput(nullptr);
        const uint64_t frames = audioOut_.FramesWritten();
        if (audioOut_.Close(&s.audioError))
            Log("Audio output {}: {:.3f} s ({} frames at {} Hz)", options_.audioOutPath,
                double(frames) / AudioEngine::kSampleRate, frames, AudioEngine::kSampleRate);
        else
            LogError("Audio output was not written: {}", s.audioError);
    }
    const Time& time = engine_.GetTime();
    if (recorder_) {
        recorder_->Comment(
            fmt::format("end: frame {}, {:.3f} s", time.FrameCount(), time.UnscaledTime()));
        recorder_->Comment(fmt::format(
            "replay: blobroad --headless --input {} --seed {} --size {}x{} --dpi {}{} --frames {}",
            ShellWord(options_.recordPath), seed_, device_.width, device_.height, device_.dpi,
            recorder_->ReplayArguments(), time.FrameCount()));
        if (recorder_->Close(&s.recordError))
            Log("Pointer script {} recorded: {} frames", options_.recordPath, time.FrameCount());
    }
    s.frames = time.FrameCount();
    s.realSeconds = time.UnscaledTime();
    s.gameSeconds = time.FrameGameTime();
    s.warnings = warnings_;
    s.errors = errors_;
    if (!prefs_.IsPersistent()) s.notSaved = prefs_.Problem();
    s.failedScreenshots = failedShots_;
    s.traceError = engine_.GetTrace().WriteError();
    auto micro = [](double v) { return std::round(v * 1e6) / 1e6; };
    engine_.GetTrace().Emit("end", {{"frames", s.frames},
                                    {"realSeconds", micro(s.realSeconds)},
                                    {"gameSeconds", micro(s.gameSeconds)},
                                    {"warnings", s.warnings},
                                    {"errors", s.errors}});
    return s;
}

RunSummary Application::Run(const std::function<void(Application&)>& build) {
    Load(build);
    while (!Finished())
        StepFrame();
    return Finish();
}

std::string RunSummary::Describe(const Trace& trace) const {
    std::string events;
    for (const auto& [name, count] : trace.Counts())
        events += fmt::format("{}{} {}", events.empty() ? "" : ", ", name, count);
    return fmt::format(
        "Blob Road run: {} frames, {:.3f} s real, {:.3f} s game; {} warnings, {} errors; "
        "trace events: {}{}",
        frames, realSeconds, gameSeconds, warnings, errors, events.empty() ? "none" : events,
        notSaved.empty() ? "" : "; progress will not be saved: " + notSaved);
}

}  // namespace engine

/*
 * Builds the engine's services and turns each Step into one frame, passing control in a set order
 * to the scene, hooks, routines and tweens. Hooks, tweens and application events go through
 * RunHook, which logs what they throw, so the rest of the frame still runs.
 */
#include "engine/core/Engine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Messenger.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/tween/TweenEngine.h"

namespace engine {

// Members are built in the order the class declares them, so time_ exists before the trace and
// scheduler take it, and the scene comes last.
Engine::Engine(uint64_t seed)
    : trace_(std::make_unique<Trace>(time_)),
      random_(std::make_unique<Random>(seed)),
      messenger_(std::make_unique<Messenger>()),
      routines_(std::make_unique<RoutineScheduler>(time_)),
      tweens_(std::make_unique<TweenEngine>()),
      scene_(std::make_unique<Scene>(*this)) {}

Engine::~Engine() {
    // The hooks are declared after scene_ and would otherwise be destroyed before it; the explicit
    // reset frees the scene first.
    scene_.reset();
}

void Engine::LoadScene(const std::function<void(Scene&)>& build) {
    CreationBatch batch(*scene_);
    build(*scene_);
}

namespace {
// A hook that throws is logged like a component callback; the frame goes on.
template <class F>
void RunHook(const char* name, F&& f) noexcept {
    try {
        f();
    } catch (const std::exception& e) {
        LogError("Exception in the {} step: {}", name, e.what());
    } catch (...) {
        LogError("Exception in the {} step: unknown exception", name);
    }
}
}  // namespace

void Engine::Step(double realDelta) {
    time_.BeginFrame(realDelta);
    if (platformHook_) RunHook("platform", platformHook_);

    scene_->RunStarts();
    while (time_.BeginFixedStep()) {
        scene_->RunFixedUpdate();
        if (physicsHook_) RunHook("physics", [&] { physicsHook_(time_.FixedDeltaTime()); });
    }
    time_.EndFixedSteps();

    // Second pass: components created by the platform hook's successors, fixed updates or physics,
    // get Start before their first Update.
    scene_->RunStarts();
    scene_->RunUpdate();
    routines_->ResumeTimed();
    RunHook("tween", [&] { tweens_->Update(time_.DeltaTime(), time_.UnscaledDeltaTime()); });
    scene_->RunLateUpdate();
    if (renderHook_) RunHook("render", renderHook_);
    routines_->ResumeEndOfFrame();
    scene_->FlushDestroyed();
}

void Engine::NotifyPause(bool paused) {
    scene_->NotifyPause(paused);
    // Event::Invoke rethrows, so a throwing handler skips the handlers after it; RunHook logs the
    // exception and the caller goes on.
    RunHook("pause", [&] { ApplicationPaused.Invoke(paused); });
}

void Engine::NotifyQuit() {
    scene_->NotifyQuit();
    RunHook("quit", [&] { ApplicationQuitting.Invoke(); });
}

void Engine::NotifyLowMemory() {
    scene_->NotifyLowMemory();
    RunHook("low-memory", [&] { LowMemory.Invoke(); });
}

}  // namespace engine

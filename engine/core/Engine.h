// Engine: owns the frame clock, the scene, the routine scheduler, the tween engine, the messenger,
// the random source and the trace, and runs one frame per Step in this order:
//   1. platform events -> input state (the platform hook);
//   2. fixed steps while the accumulator allows: FixedUpdate, then the physics hook;
//   3. Update of every enabled component (Starts run first for components new since last frame);
//   4. routines waiting on time, the next frame or another routine resume;
//   5. tweens advance (scaled and unscaled);
//   6. LateUpdate;
//   7. the render hook, then end-of-frame routines;
//   8. deferred destruction.
// The same Step runs windowed and headless.
#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Time.h"

namespace engine {

class Messenger;
class Random;
class RoutineScheduler;
class Scene;
class Trace;
class TweenEngine;

class Engine {
public:
    explicit Engine(uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Scene& GetScene() { return *scene_; }
    RoutineScheduler& Routines() { return *routines_; }
    TweenEngine& Tweens() { return *tweens_; }
    Messenger& GetMessenger() { return *messenger_; }
    Random& GetRandom() { return *random_; }
    Trace& GetTrace() { return *trace_; }
    QualitySettings& Quality() { return quality_; }

    /// The engine's one instance of module T (a render world, a physics world, ...), created on
    /// first use as T(Engine&). Modules are freed after the scene, so components may unregister
    /// from them in OnDisable and OnDestroy.
    template <class T>
    T& Module() {
        for (auto& m : modules_)
            if (m.type == typeid(T)) return *static_cast<T*>(m.instance.get());
        auto instance = std::make_shared<T>(*this);
        modules_.push_back({typeid(T), instance});
        return *instance;
    }

    /// Builds the initial scene as one creation phase: Awake/OnEnable of everything `build` makes
    /// run after it returns; Start follows on the first frame.
    void LoadScene(const std::function<void(Scene&)>& build);

    /// Runs one frame of `realDelta` seconds of real time.
    void Step(double realDelta);

    // Hooks for the modules the frame drives; each may be empty.
    void SetPlatformHook(std::function<void()> hook) { platformHook_ = std::move(hook); }
    void SetPhysicsHook(std::function<void(float fixedDelta)> hook) {
        physicsHook_ = std::move(hook);
    }
    void SetRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }

    // Application notifications: passed to every enabled component and to these events.
    void NotifyPause(bool paused);
    void NotifyQuit();
    void NotifyLowMemory();
    Event<bool> ApplicationPaused;
    Event<> ApplicationQuitting;
    Event<> LowMemory;

private:
    Time time_;
    QualitySettings quality_;
    std::unique_ptr<Trace> trace_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Messenger> messenger_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TweenEngine> tweens_;
    struct ModuleEntry {
        std::type_index type;
        std::shared_ptr<void> instance;
    };
    std::vector<ModuleEntry> modules_;
    std::unique_ptr<Scene> scene_;  // last: freed first, while the services above still exist
    std::function<void()> platformHook_;
    std::function<void(float)> physicsHook_;
    std::function<void()> renderHook_;
};

}  // namespace engine

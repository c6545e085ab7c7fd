/*
 * Starts the game and gives access to the registries and platform that were wired in beforehand.
 * Start applies the engine settings at once but leaves sound and the title mode to a delayed
 * routine. The low-memory subscription lasts from Start to OnDestroy.
 */
#include "game/app/BaseApplication.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/app/Registry.h"
#include "game/app/RoutineExtention.h"
#include "game/app/View.h"
#include "game/flow/GameModeManager.h"
#include "game/ui/SoundManager.h"

namespace game {

Model& BaseApplication::Model() const {
    return RequireEntry(_model, "BaseApplication.Model");
}
View& BaseApplication::View() const {
    return RequireEntry(_view, "BaseApplication.View");
}
Manager& BaseApplication::Manager() const {
    return RequireEntry(_manager, "BaseApplication.Manager");
}

bool BaseApplication::HasRegistries() const {
    return _model && _view && _manager;
}

// The platform is held by plain pointer, so this test catches one that was never set, not one
// already destroyed.
engine::Application& BaseApplication::Platform() const {
    if (!_platform) throw std::logic_error("BaseApplication.Platform is not set");
    return *_platform;
}

// The types need ::game:: because inside the class scope Model, View and Manager name the
// accessors.
void BaseApplication::SetRegistries(::game::Model* model, ::game::View* view,
                                    ::game::Manager* manager) {
    _model = model;
    _view = view;
    _manager = manager;
}

void BaseApplication::Start() {
    engine::Engine& engine = GetEngine();
    engine.GetTime().SetTargetFrameRate(60);
    engine.Quality().antiAliasing = 0;
    engine.Quality().qualityLevel = 0;
    engine.Tweens().SetCapacity(1250, 175);
    // Manager() is evaluated when the wait ends, so the registries must be set by then. Sound is
    // initialized before the title mode is entered.
    StartRoutine(RoutineExtention::Then(engine::WaitForSeconds{0.2f}, [this] {
        Manager().Sound().Initialize();
        Manager().GameMode().Change(GameMode::Title, 0);
    }));
    _lowMemoryHandler = engine.LowMemory.Add([this] { OnLowMemory(); });
}

void BaseApplication::OnDestroy() {
    // The handler captured this, so it must not outlive the component.
    GetEngine().LowMemory.Remove(_lowMemoryHandler);
}

void BaseApplication::OnLowMemory() {
    engine::Log("OnLowMemory !!!! ");
    // Assets nothing refers to any more are released by their owners' reference counts; there is
    // no separate asset cache to unload yet.
}

void BaseApplication::OnApplicationPause(bool paused) {
    if (!HasRegistries()) return;
    // Resuming overwrites whatever time scale was in force before the pause.
    if (!paused) GetEngine().GetTime().SetTimeScale(1.0f);
}

void BaseApplication::OnApplicationQuit() {
    // The GPU animation-instancing bundle would be unloaded here; this platform has none.
}

}  // namespace game

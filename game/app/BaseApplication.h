// BaseApplication: the application root. Points to the three registries (Model, View, Manager),
// runs the game's own start-up (frame rate, quality, tween capacity, then the first game mode 0.2 s
// later) and answers the application notifications (low memory, pause/resume, quit).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/app/Element.h"

namespace engine {
class Application;
}

namespace game {

class Manager;
class Model;
class View;

class BaseApplication : public Element {
public:
    ::game::Model& Model() const;
    ::game::View& View() const;
    ::game::Manager& Manager() const;
    /// True when all three registry references are set (and alive).
    bool HasRegistries() const;
    bool HasModel() const { return static_cast<bool>(_model); }

    /// The platform services of this run (preference store, pointer, publisher, haptics, device).
    engine::Application& Platform() const;

    // Wiring (the scene builder's editor fields).
    void SetRegistries(::game::Model* model, ::game::View* view, ::game::Manager* manager);
    void SetPlatform(engine::Application* platform) { _platform = platform; }

    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void OnLowMemory() override;

    engine::Ref<::game::Model> _model;
    engine::Ref<::game::View> _view;
    engine::Ref<::game::Manager> _manager;
    engine::Application* _platform = nullptr;
    engine::EventId _lowMemoryHandler = 0;
};

}  // namespace game

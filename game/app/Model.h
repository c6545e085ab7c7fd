// Model: the data registry (User, Game, Assets).
#pragma once

#include "engine/core/Object.h"
#include "game/app/Element.h"

namespace game {

class Assets;
class Game;
class User;

class Model : public Element {
public:
    /// The registered model; when unset or destroyed, searched for in the scene and cached.
    static Model* Instance(engine::Scene& scene);

    ::game::User& User() const;
    void SetUser(::game::User* user);
    ::game::Game& Game() const;
    ::game::Assets& Assets() const;

    // Wiring.
    void SetGame(::game::Game* game);
    void SetAssets(::game::Assets* assets);

    void Awake() override;

private:
    static engine::Ref<Model> _instance;
    engine::Ref<::game::User> _user;
    engine::Ref<::game::Game> _game;
    engine::Ref<::game::Assets> _assets;
};

}  // namespace game

/*
 * Finds the data model through one cached reference, shared by Instance and Awake, and guards
 * reads of its entries: an entry that is unset or destroyed throws with its name.
 */
#include "game/app/Model.h"

#include "engine/core/Scene.h"
#include "game/app/Registry.h"
#include "game/data/Assets.h"
#include "game/data/User.h"
#include "game/flow/Game.h"

namespace game {

engine::Ref<Model> Model::_instance;

Model* Model::Instance(engine::Scene& scene) {
    if (!_instance) _instance = scene.FindObjectOfType<Model>(true);
    return _instance.Get();
}

void Model::Awake() {
    // The first model to register stays; a later one takes over only after that one is destroyed.
    if (!_instance) _instance = this;
}

User& Model::User() const {
    return RequireEntry(_user, "Model.User");
}
void Model::SetUser(::game::User* user) {
    _user = user;
}
Game& Model::Game() const {
    return RequireEntry(_game, "Model.Game");
}
void Model::SetGame(::game::Game* game) {
    _game = game;
}
Assets& Model::Assets() const {
    return RequireEntry(_assets, "Model.Assets");
}
void Model::SetAssets(::game::Assets* assets) {
    _assets = assets;
}

}  // namespace game

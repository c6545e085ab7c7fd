#include "game/level/Level.h"

#include "engine/core/Scene.h"

namespace game {

void Level::GenerateBackground(engine::SceneObject& container) {
    _backgournd = GetScene().Instantiate(backgroundTemplate, &container);
}

void Level::RemoveBackground() {
    GetScene().Destroy(_backgournd.Get());
    _backgournd = nullptr;
}

}  // namespace game

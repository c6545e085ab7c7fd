// SceneObjectExtention: searches of the scene tree.
#pragma once

#include <string_view>

namespace engine {
class SceneObject;
}

namespace game {

class SceneObjectExtention {
public:
    /// The first object named `name` among `parent` and its descendants, depth-first with
    /// `parent` first and inactive objects included; nullptr if none. Throws
    /// std::invalid_argument for a null parent.
    static engine::SceneObject* FindObject(engine::SceneObject* parent, std::string_view name);
};

}  // namespace game

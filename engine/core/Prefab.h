// Prefab: a named builder of a fresh hierarchy (there is no editor). Scene::Instantiate creates an
// object named exactly like the prefab and lets `build` add components and children to it.
#pragma once

#include <functional>
#include <string>

namespace engine {

class SceneObject;

struct Prefab {
    std::string name;
    std::function<void(SceneObject& root)> build;
};

}  // namespace engine

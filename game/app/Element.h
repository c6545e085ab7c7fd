// Element: the base of every game component. App() returns the application root, so any
// component reaches any other through the registries: App().Model(), App().View(), App().Manager().
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class BaseApplication;

class Element : public engine::Component {
public:
    /// The root. When the cached root is unset or destroyed, the scene is searched for the one
    /// BaseApplication and the result cached. Throws std::logic_error when the scene has none.
    BaseApplication& App() const;

private:
    static engine::Ref<BaseApplication> _instance;  // shared by all elements
};

}  // namespace game

/*
 * Resolves the application root through one static reference, so a scene search happens only while
 * that reference is empty or its object destroyed.
 */
#include "game/app/Element.h"

#include <stdexcept>

#include "engine/core/Scene.h"
#include "game/app/BaseApplication.h"

namespace game {

engine::Ref<BaseApplication> Element::_instance;

BaseApplication& Element::App() const {
    if (!_instance) _instance = GetScene().FindObjectOfType<BaseApplication>(true);
    if (!_instance) throw std::logic_error("there is no BaseApplication in the scene");
    return *_instance.Get();
}

}  // namespace game

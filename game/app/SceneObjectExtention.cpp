/*
 * Wraps the scene object's own deep search, rejecting a null parent with an exception before it is
 * dereferenced.
 */
#include "game/app/SceneObjectExtention.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"

namespace game {

engine::SceneObject* SceneObjectExtention::FindObject(engine::SceneObject* parent,
                                                      std::string_view name) {
    if (!parent) throw std::invalid_argument("SceneObjectExtention.FindObject: parent is null");
    return parent->FindDeep(name);
}

}  // namespace game

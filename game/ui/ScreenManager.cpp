/*
 * Keeps two lists of screens: those found under the view container, and the active ones picked
 * from them by type, on which ShowAll and HideAll work. Initialize must run before a pick, and
 * again after the container's children change, because lookups search only the collected list.
 */
#include "game/ui/ScreenManager.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "game/ui/BasicScreen.h"

namespace game {

engine::Ref<ScreenManager> ScreenManager::_instance;

void ScreenManager::Awake() {
    _instance = this;
    Initialize();
}

void ScreenManager::Initialize() {
    _screens.clear();
    engine::SceneObject* container = _viewContainer.Get();
    if (!container) return;
    for (int i = 0; i < container->ChildCount(); ++i) {
        engine::SceneObject* child = container->Child(i);
        if (auto* screen = child->GetComponent<BasicScreen>())
            _screens.push_back(screen);
        else
            engine::Log("Not exist component !! : {}", child->Name());
    }
}

std::vector<BasicScreen*> ScreenManager::GetScreens(
    std::initializer_list<std::type_index> types) const {
    std::vector<BasicScreen*> out;
    AppendScreens(types, out);
    return out;
}

void ScreenManager::AppendScreens(std::initializer_list<std::type_index> types,
                                  std::vector<BasicScreen*>& out) const {
    for (const std::type_index& type : types) {
        BasicScreen* found = nullptr;
        for (BasicScreen* s : _screens) {
            // typeid of the dereferenced pointer gives the object's real class, so a screen
            // derived from the requested type does not match.
            if (std::type_index(typeid(*s)) == type) {
                found = s;
                break;
            }
        }
        if (found)
            out.push_back(found);
        else
            engine::Log("Not exist type : {}", type.name());
    }
}

// Neither overload hides the outgoing screens; HideAll sees only the active list, so call it
// before replacing that list.
void ScreenManager::SetScreens(std::vector<BasicScreen*> screens) {
    _activeScreen = std::move(screens);
}

void ScreenManager::SetScreens(std::initializer_list<std::type_index> types) {
    _activeScreen.clear();
    AppendScreens(types, _activeScreen);
}

void ScreenManager::ShowAll() {
    for (BasicScreen* s : _activeScreen)
        s->Show();
}

void ScreenManager::HideAll() {
    for (BasicScreen* s : _activeScreen)
        s->Hide();
}

}  // namespace game

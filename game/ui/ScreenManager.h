// ScreenManager: finds the screens under the view container by type and shows or hides the
// screens of the current game mode.
#pragma once

#include <initializer_list>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "game/app/Element.h"
#include "game/app/Initializable.h"

namespace game {

class BasicScreen;

class ScreenManager : public Element, public Initializable {
public:
    static ScreenManager* Instance() { return _instance.Get(); }

    /// Collects the screens: the direct children of the view container that carry one.
    void Initialize() override;
    void Reset() override {}

    /// For each type in order, the first screen whose exact type it is; a missing type is logged.
    std::vector<BasicScreen*> GetScreens(std::initializer_list<std::type_index> types) const;
    void SetScreens(std::vector<BasicScreen*> screens);
    /// SetScreens(GetScreens(types)), refilling the active list in place: a mode change picks
    /// its screens without allocating.
    void SetScreens(std::initializer_list<std::type_index> types);
    void ShowAll();
    void HideAll();

    const std::vector<BasicScreen*>& ActiveScreens() const { return _activeScreen; }
    void SetViewContainer(engine::SceneObject* container) { _viewContainer = container; }

    void Awake() override;

private:
    void AppendScreens(std::initializer_list<std::type_index> types,
                       std::vector<BasicScreen*>& out) const;

    static engine::Ref<ScreenManager> _instance;
    engine::Ref<engine::SceneObject> _viewContainer;
    std::vector<BasicScreen*> _screens;
    std::vector<BasicScreen*> _activeScreen;
};

}  // namespace game

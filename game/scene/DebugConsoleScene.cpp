#include "game/scene/DebugConsoleScene.h"

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/services/DebugConsoleManager.h"

namespace game {
namespace {

using engine::RectTransform;
using engine::SceneObject;

// A UI child on the parent's layer with a RectTransform.
SceneObject* UiChild(SceneObject& parent, const char* name, RectTransform** rect = nullptr) {
    SceneObject* o = parent.CreateChild(name);
    o->SetLayer(parent.Layer());
    auto* r = o->AddComponent<RectTransform>();
    if (rect) *rect = r;
    return o;
}

engine::Toggle* AddToggle(SceneObject& panel, const char* name) {
    return UiChild(panel, name)->AddComponent<engine::Toggle>();
}

engine::InputField* AddInputField(SceneObject& panel, const char* name) {
    auto* field = UiChild(panel, name)->AddComponent<engine::InputField>();
    field->characterLimit = 6;  // level numbers
    return field;
}

}  // namespace

DebugConsoleManager* BuildDebugConsole(SceneObject& canvas, SceneObject& managerObject,
                                       SceneObject* guiRoot) {
    DebugConsoleManager::Wiring w;
    w.guiGroup = guiRoot;

    // Last under the canvas, so the console draws over (and takes presses before) the game's UI.
    RectTransform* rect = nullptr;
    SceneObject* root = UiChild(canvas, "DebugConsole", &rect);
    rect->Stretch();

    // The trigger's corner square (the gesture itself is read by the manager from the pointer,
    // which keeps the square at 15% of the screen width). Its invisible hit target keeps the
    // taps there from the screens below.
    w.trigger = UiChild(*root, "Trigger", &rect);
    rect->anchorMin = rect->anchorMax = {0, 1};
    rect->pivot = {0, 1};
    rect->sizeDelta = {162, 162};  // 15% of the 1080-unit reference width
    w.trigger->AddComponent<engine::Image>()->color = {0, 0, 0, 0};

    // The dimming background over the whole screen; it also keeps presses from the game's UI
    // while the console is open.
    w.container = UiChild(*root, "Container", &rect);
    rect->Stretch();
    auto* background = w.container->AddComponent<engine::Image>();
    background->color = {0, 0, 0, 0.6f};

    // The panel: the switches and fields the developer panel draws, on hidden objects.
    w.console = UiChild(*w.container, "Console", &rect);
    rect->Stretch({0.05f, 0.3f}, {0.95f, 0.9f});
    w.toggleBottomInfo = AddToggle(*w.console, "ToggleBottomInfo");
    w.toggleHideGUI = AddToggle(*w.console, "ToggleHideGUI");
    w.toggleFixLevel = AddToggle(*w.console, "ToggleFixLevel");
    w.inputFieldFixLevel = AddInputField(*w.console, "InputFieldFixLevel");
    w.toggleJumpLevel = AddToggle(*w.console, "ToggleJumpLevel");
    w.inputFieldJumpLevel = AddInputField(*w.console, "InputFieldJumpLevel");
    w.toggleRandomLevelSkin = AddToggle(*w.console, "ToggleRandomLevelSkin");
    w.toggleLoadFromRemote = AddToggle(*w.console, "ToggleLoadFromRemote");
    w.toggleAdsSimpleTest = AddToggle(*w.console, "ToggleAdsSimpleTest");
    w.toggleShowTimer = AddToggle(*w.console, "ToggleShowTimer");
    w.dropdownBgm = UiChild(*w.console, "DropdownBgm")->AddComponent<engine::Dropdown>();
    w.dropdownBgm->SetOptions({"Bgm1", "Bgm2", "Bgm3", "Bgm4", "Bgm5"});
    w.buttonBulletTime = UiChild(*w.console, "ButtonBulletTime")->AddComponent<engine::Button>();

    // The status line along the bottom edge; the manager places it at (0, 85).
    w.bottomInfo = UiChild(*root, "BottomInfo", &rect);
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 0};
    rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = {-40, 60};
    w.textInfo = w.bottomInfo->AddComponent<engine::Text>();
    w.textInfo->fontSize = 32;
    w.textInfo->wrap = false;
    w.textInfo->color = engine::Color::White();

    auto* manager = managerObject.AddComponent<DebugConsoleManager>();
    manager->Wire(w);
    return manager;
}

}  // namespace game

#include "game/flow/BackKeyManager.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/runtime/Application.h"
#include "game/app/BaseApplication.h"
#include "game/app/Util.h"
#include "game/flow/HomeGameModeState.h"

namespace game {

std::string BackKeyManager::IdentityText(const IBackKey& window) {
    const std::string type = Util::TypeName(typeid(window));
    if (const auto* component = dynamic_cast<const engine::Component*>(&window))
        return component->Owner().Name() + " (" + type + ")";
    return type;
}

void BackKeyManager::Push(IBackKey* window) {
    if (!window) throw std::invalid_argument("BackKeyManager.Push: window is null");
    if (std::find(windowStack.begin(), windowStack.end(), window) != windowStack.end()) return;
    windowStack.push_back(window);
    stack.push_back(IdentityText(*window));
}

void BackKeyManager::Pop(IBackKey* window) {
    const auto it = std::find(windowStack.begin(), windowStack.end(), window);
    if (it == windowStack.end()) return;
    windowStack.erase(it);
    const auto text = std::find(stack.begin(), stack.end(), IdentityText(*window));
    if (text != stack.end()) stack.erase(text);
}

void BackKeyManager::Trigger() {
    if (windowStack.empty()) return;
    IBackKey* top = windowStack.back();
    const bool handled = top->PressBackKey();
    // The handler may have popped itself (a result screen returning home hides itself), so the
    // one removed is the handler that was called, if it is still on the stack.
    if (!handled || windowStack.size() <= 1 || dynamic_cast<HomeGameModeState*>(top)) return;
    const auto it = std::find(windowStack.begin(), windowStack.end(), top);
    if (it != windowStack.end()) windowStack.erase(it);
}

void BackKeyManager::Update() {
    if (App().Platform().Pointer().BackThisFrame()) Trigger();
}

}  // namespace game

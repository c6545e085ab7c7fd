/*
 * Keeps the open windows in the order they were pushed and hands the back key to the last one.
 * Update polls the pointer input and calls Trigger, which may take the window off again once it
 * has handled the key. Push also records a readable identity text for each window, and the strings
 * Pop frees are reused by later pushes.
 */
#include "game/flow/BackKeyManager.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/runtime/Application.h"
#include "game/app/BaseApplication.h"
#include "game/flow/HomeGameModeState.h"

namespace game {

void BackKeyManager::WriteIdentityText(const IBackKey& window, std::string& out) {
    const std::string& type = _typeNames.Get(typeid(window));
    out.clear();
    if (const auto* component = dynamic_cast<const engine::Component*>(&window))
        out.append(component->Owner().Name()).append(" (").append(type).append(")");
    else
        out.append(type);
}

void BackKeyManager::Push(IBackKey* window) {
    if (!window) throw std::invalid_argument("BackKeyManager.Push: window is null");
    // A window pushed twice keeps its old place; it does not move to the top.
    if (std::find(windowStack.begin(), windowStack.end(), window) != windowStack.end()) return;
    windowStack.push_back(window);
    std::string text;
    if (!_spareTexts.empty()) {
        text = std::move(_spareTexts.back());
        _spareTexts.pop_back();
    }
    WriteIdentityText(*window, text);
    stack.push_back(std::move(text));
}

void BackKeyManager::Pop(IBackKey* window) {
    const auto it = std::find(windowStack.begin(), windowStack.end(), window);
    if (it == windowStack.end()) return;
    windowStack.erase(it);
    // The text is rebuilt from the window itself, so the window must still be alive here.
    WriteIdentityText(*window, _identity);
    const auto text = std::find(stack.begin(), stack.end(), _identity);
    if (text == stack.end()) return;
    _spareTexts.push_back(std::move(*text));
    stack.erase(text);
}

void BackKeyManager::Trigger() {
    if (windowStack.empty()) return;
    // Held across the call because the handler can change the stack. A handled window stays if it
    // is the home state or if at most one window remains: with two windows, a handler that pops
    // itself leaves one, and nothing more is removed.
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

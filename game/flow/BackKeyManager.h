// BackKeyManager: the stack of back-key handlers. Each frame in which the back key went down, the
// top handler is called; handlers push themselves when they come on screen and pop themselves
// when they leave.
#pragma once

#include <string>
#include <vector>

#include "game/app/Element.h"
#include "game/app/TypeNameCache.h"
#include "game/flow/IBackKey.h"

namespace game {

class BackKeyManager : public Element {
public:
    /// The handlers, the last one on top. They are not owned; a handler pops itself before it
    /// goes away.
    std::vector<IBackKey*> windowStack;
    /// The identity text of each pushed handler, for inspection only.
    std::vector<std::string> stack;

    /// Appends `window` unless it is already on the stack. Throws std::invalid_argument for null.
    void Push(IBackKey* window);
    /// Removes `window` if it is on the stack.
    void Pop(IBackKey* window);
    /// Calls the top handler; when it took the key, more than one handler is stacked and it is not
    /// the Home mode state, it is removed (its identity text stays in `stack`).
    void Trigger();

    void Update() override;

private:
    /// "object name (ClassName)" for a component, the class name otherwise, written over `out`.
    void WriteIdentityText(const IBackKey& window, std::string& out);

    // Pushing and popping the same handlers again reuses the storage of texts popped before:
    // a popped text's storage is kept in _spareTexts, Pop builds the text it looks for in
    // _identity, and class names come from _typeNames.
    TypeNameCache _typeNames;
    std::string _identity;
    std::vector<std::string> _spareTexts;
};

}  // namespace game

// IBackKey: a handler of the back key, held on BackKeyManager's stack.
#pragma once

namespace game {

class IBackKey {
public:
    virtual ~IBackKey() = default;
    /// Handles the back key; true when it has dealt with it.
    virtual bool PressBackKey() = 0;
};

}  // namespace game

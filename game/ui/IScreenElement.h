// IScreenElement: the part of a screen that the game modes and the screen manager use.
#pragma once

namespace game {

class IScreenElement {
public:
    virtual ~IScreenElement() = default;
    /// One-time set-up at creation.
    virtual void Generate() = 0;
    /// Wires buttons and back-key entries while shown.
    virtual void Register() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

}  // namespace game

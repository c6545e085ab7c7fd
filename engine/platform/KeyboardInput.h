// KeyboardInput: the keys the game and its tools read, per frame: the text typed (UTF-8, from
// the system's text input, so dead keys and input methods work), editing keys and a few named
// keys. The platform feeds it between BeginFrame calls; tests may feed it directly.
#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class Key { Backquote, Backspace, Enter, Tab, Count };

class KeyboardInput {
public:
    /// Clears this frame's text and key presses.
    void BeginFrame();

    void TypeText(std::string_view utf8) { text_ += utf8; }
    void KeyPressed(Key key) { pressed_[int(key)] = true; }

    /// The text typed this frame, UTF-8; empty when none.
    const std::string& TypedText() const { return text_; }
    bool PressedThisFrame(Key key) const { return pressed_[int(key)]; }

    /// Whether a text field wants typed text; the platform turns the system's text input (the
    /// on-screen keyboard on phones) on and off to match.
    void SetTextInputWanted(bool wanted) { textWanted_ = wanted; }
    bool TextInputWanted() const { return textWanted_; }

private:
    std::string text_;
    bool pressed_[int(Key::Count)] = {};
    bool textWanted_ = false;
};

}  // namespace engine

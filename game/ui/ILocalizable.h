// ILocalizable: something whose texts follow the game's language.
#pragma once

namespace game {

class ILocalizable {
public:
    virtual ~ILocalizable() = default;
    /// The language changed: refresh the texts.
    virtual void OnChangeLanguage() = 0;
};

}  // namespace game

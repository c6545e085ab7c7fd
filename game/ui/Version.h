// Version: the build-information label: the engine's version in grey over the application's
// version, on the Text of the same object. Placed 45 units up in a development build, else 30.
#pragma once

#include <string>

#include "game/app/Element.h"

namespace engine {
class Text;
}

namespace game {

class Version : public Element {
public:
    /// "<color=#6E6E6EFF>" engine version "</color>\r\nver  " application version.
    static std::string Label();

    /// Looks up the Text and RectTransform of this object and fills them.
    void Start() override;

private:
    engine::Text* _text = nullptr;  // on the same object; found at Start
};

}  // namespace game

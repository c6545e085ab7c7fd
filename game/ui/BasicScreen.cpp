#include "game/ui/BasicScreen.h"

namespace game {

void BasicScreen::Show() {
    if (_isView) return;
    Register();
    SetData();
    SetText();
    _isView = true;
}

void BasicScreen::Hide() {
    if (!_isView) return;
    _isView = false;
    UnRegister();
}

}  // namespace game

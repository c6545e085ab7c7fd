// BasicScreen: the base of every screen. Show and Hide record whether the screen is shown and call
// the Register/UnRegister hooks; the screens' containers, fades and texts are added by the screens
// themselves once the UI canvas exists.
#pragma once

#include "game/app/Element.h"

namespace game {

class BasicScreen : public Element {
public:
    bool IsView() const { return _isView; }

    virtual void Generate() {}
    virtual void Register() {}
    virtual void UnRegister() {}
    virtual void Show();
    virtual void Hide();
    virtual void SetData() {}
    virtual void SetText() {}

    void Awake() override { Generate(); }

protected:
    bool _isView = false;
};

}  // namespace game

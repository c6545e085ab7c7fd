// PlayerControlManager: turns the drag into the body's pressure and pushes the body forward
// during a play; decides the end of a play from the body's contacts.
#pragma once

#include "game/app/Element.h"
#include "game/app/IProcess.h"
#include "game/app/Initializable.h"

namespace game {

class PlayerControlManager : public Element, public Initializable, public IProcess {
public:
    void Initialize() override {}
    void Reset() override {}
    void StartProcess() override { _running = true; }
    void StopProcess() override { _running = false; }
    bool IsRunning() const { return _running; }

private:
    bool _running = false;
};

}  // namespace game

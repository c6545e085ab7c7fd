// LevelManager: runs the current level: builds its background on StartProcess and removes its
// items and background on StopProcess.
#pragma once

#include "engine/core/Object.h"
#include "game/app/Element.h"
#include "game/app/IProcess.h"

namespace game {

class Level;

class LevelManager : public Element, public IProcess {
public:
    Level* Current() const { return _current.Get(); }
    void SetCurrent(Level* level);
    /// Builds the current level's background under this manager's object.
    void StartProcess() override;
    /// Removes the current level's items and background.
    void StopProcess() override;
    bool IsRunning() const { return _running; }

private:
    engine::Ref<Level> _current;
    bool _running = false;
};

}  // namespace game

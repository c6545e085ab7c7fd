// LevelManager: runs the current level: StartProcess builds its background (and, once in the
// scene's life, switches the collision boxes on at the end of the frame); StopProcess removes the
// level's items and background.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "game/app/Element.h"
#include "game/app/IProcess.h"

namespace engine {
class SceneObject;
class SoftBodySolver;
}  // namespace engine

namespace game {

class Level;

class LevelManager : public Element, public IProcess {
public:
    Level* Current() const { return _currentLevel.Get(); }
    void SetCurrent(Level* level);
    /// Parent of the background instance; this manager's own object while unset.
    engine::SceneObject& Background() const;
    void SetBackground(engine::SceneObject* container);
    /// Boxes that start inactive and are switched on once, after the first level start.
    void SetColliderBoxs(std::vector<engine::SceneObject*> boxes);
    bool IsInit() const { return _isInit; }

    /// The player's soft-body solver that force zones are bound to (player control owns it);
    /// `source` is asked on each level start and may return null.
    void SetSolverSource(std::function<engine::SoftBodySolver*()> source) {
        _solverSource = std::move(source);
    }
    engine::SoftBodySolver* PlayerSolver() const {
        return _solverSource ? _solverSource() : nullptr;
    }

    void StartProcess() override;
    void StopProcess() override;
    bool IsRunning() const { return _running; }

private:
    engine::Ref<engine::SceneObject> _containerBackground;
    std::vector<engine::Ref<engine::SceneObject>> _colliderBoxs;
    engine::Ref<Level> _currentLevel;
    bool _isInit = false;
    bool _running = false;
    std::function<engine::SoftBodySolver*()> _solverSource;
};

}  // namespace game

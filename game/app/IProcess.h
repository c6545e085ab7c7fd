// IProcess: start and stop of a manager's running work (usually registering with the dispatcher).
#pragma once

namespace game {

class IProcess {
public:
    virtual ~IProcess() = default;
    virtual void StartProcess() = 0;
    virtual void StopProcess() = 0;
};

}  // namespace game

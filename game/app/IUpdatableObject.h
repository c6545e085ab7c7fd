// IUpdatableObject: an object called once per frame by UpdatableObjectManager while registered.
#pragma once

namespace game {

class IUpdatableObject {
public:
    virtual ~IUpdatableObject() = default;
    virtual void OnUpdate(float deltaTime) = 0;
};

}  // namespace game

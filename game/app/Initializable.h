// Initializable: the set-up pair of the managers.
#pragma once

namespace game {

class Initializable {
public:
    virtual ~Initializable() = default;
    virtual void Initialize() = 0;
    virtual void Reset() = 0;
};

}  // namespace game

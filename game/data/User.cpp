#include "game/data/User.h"

#include <limits>

namespace game {

void User::ClearLevel(int level) {
    _dataUser.clearLevel = level;
    // A stored record can hold any 32-bit value: stop at the largest rather than overflow.
    if (_dataUser.topLevel < std::numeric_limits<int>::max()) _dataUser.topLevel += 1;
}

bool User::TopScore(double value) {
    if (!(value > _dataUser.topScore)) return false;
    _dataUser.topScore = value;
    return true;
}

}  // namespace game

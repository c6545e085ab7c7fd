// ScoreScreen: the floating score points of a play.
#pragma once

#include "game/ui/BasicScreen.h"

namespace game {

class ScoreScreen : public BasicScreen {
public:
    /// A projectile hit scored `point`; the floating label is drawn by the UI.
    void OnUpdateScorePoint(float point);
    /// Score points received while shown (for inspection and tests).
    int ReceivedCount() const { return _received; }

private:
    int _received = 0;
};

}  // namespace game

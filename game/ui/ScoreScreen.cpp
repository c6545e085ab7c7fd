#include "game/ui/ScoreScreen.h"

namespace game {

void ScoreScreen::OnUpdateScorePoint(float /*point*/) {
    ++_received;
}

}  // namespace game

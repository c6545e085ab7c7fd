// LevelPlayCheck: the plays of `blobroad --check-levels --play`. Each level is played once,
// headless, by the built-in player (--autoplay), in a run of its own: the scene holds every
// checked level, the run starts at the level's number, its preference store is a fresh temporary
// folder (no stored switch or progress changes the play) and its seed is the one given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/level/LevelCheck.h"
#include "game/scene/GameScene.h"

namespace blobroad {

struct LevelPlayResult {
    enum class End { Won, Failed, TimedOut, NeverStarted, NoRun };
    End end = End::NoRun;
    double seconds = 0;  // real seconds from the play's start to its result (or to giving up)
    double score = 0;
    std::string error;  // why the run could not be made (NoRun)

    /// "won in 21.3 s, score 250", or why the level was not won.
    std::string Describe() const;
};

class LevelPlayCheck {
public:
    static constexpr double MAX_PLAY_SECONDS = 180;  // a play still going then is not won
    static constexpr double MAX_START_SECONDS = 30;  // the home screen takes a tap well before

    /// `levels`: the checks of the level files in file order; the good ones become the scene's
    /// levels. `options` gives the texts and sounds (its levels are replaced).
    LevelPlayCheck(const std::vector<game::LevelCheck>& levels, game::GameSceneOptions options,
                   uint64_t seed);

    /// Plays level `number` (1 up, among the good levels) once.
    LevelPlayResult Play(int number) const;

private:
    const std::vector<game::LevelCheck>& levels_;
    game::GameSceneOptions options_;
    uint64_t seed_;
};

}  // namespace blobroad

// GameMode: the game's modes, stored as 32-bit integers with gaps. Only Title, Home, Play, EndFail
// and EndSuccess have a state object; the others are names only and are never requested.
#pragma once

#include <cstdint>

namespace game {

enum class GameMode : int32_t {
    Title = 0,
    Tutorial = 10,
    Home = 20,
    Store = 21,
    SearchPlayer = 22,
    Play = 30,
    Pause = 31,
    Resume = 32,
    Continue = 33,
    ContinueResume = 34,
    ContinueResumeReady = 35,
    Restart = 36,
    EndFail = 50,
    EndSuccess = 51,
    Quit = 52,
};

/// The mode's name ("Title", "Home", ...) for logs and the trace; "Unknown" for other values.
const char* GameModeName(GameMode mode);

}  // namespace game

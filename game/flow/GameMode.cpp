/*
 * Turns a mode into its fixed name with a switch, so the gaps in the mode numbers need no filler
 * entries. The returned strings are literals that callers must not free.
 */
#include "game/flow/GameMode.h"

namespace game {

const char* GameModeName(GameMode mode) {
    // Without a default case, compilers that check enum switches can warn when a new mode has no
    // name.
    switch (mode) {
        case GameMode::Title:
            return "Title";
        case GameMode::Tutorial:
            return "Tutorial";
        case GameMode::Home:
            return "Home";
        case GameMode::Store:
            return "Store";
        case GameMode::SearchPlayer:
            return "SearchPlayer";
        case GameMode::Play:
            return "Play";
        case GameMode::Pause:
            return "Pause";
        case GameMode::Resume:
            return "Resume";
        case GameMode::Continue:
            return "Continue";
        case GameMode::ContinueResume:
            return "ContinueResume";
        case GameMode::ContinueResumeReady:
            return "ContinueResumeReady";
        case GameMode::Restart:
            return "Restart";
        case GameMode::EndFail:
            return "EndFail";
        case GameMode::EndSuccess:
            return "EndSuccess";
        case GameMode::Quit:
            return "Quit";
    }
    // Reached by a number cast to GameMode that matches no enumerator, such as 11.
    return "Unknown";
}

}  // namespace game

// EventManager: the event hub. Game logic reports the end of a play and visible changes here; each
// On... operation forwards to one fixed target (there are no subscriber lists). It also runs the
// return to the home screen: fade to black, Home after 0.55 s, and the clean-up behind the cover.
#pragma once

#include "game/app/Element.h"
#include "game/app/IProcess.h"
#include "game/app/Initializable.h"

namespace game {

class EventManager : public Element, public Initializable, public IProcess {
public:
    void Initialize() override {}
    void Reset() override {}
    void StartProcess() override {}
    void StopProcess() override {}

    /// A projectile hit scored `point`: the score screen shows it.
    void OnUpdateViewScorePoint(float point);
    /// The life count changed; nothing shows it.
    void OnUpdateViewLifeCount() {}
    /// The return home: the screen fades to black (0.5 s), Home is requested with a delay of
    /// 0.55 s, and once black the belt, the level's content and the player are removed (the level
    /// object 0.2 s later).
    void OnGameModeHome();
    /// The play is over but its end is still to come: score points are ignored from now on.
    void OnGameModeEndReady();
    void OnGameModeEndSuccess();
    void OnGameModeEndFail();

private:
    /// The clean-up behind the black cover.
    void OnFadedToBlack();

    [[maybe_unused]] int _referenceCount = 0;  // kept with the record; no operation changes it
};

}  // namespace game

/*
 * Registers the view and hands out its screens. Instance searches the scene only while no live
 * view is cached, and Awake overrides whatever is cached. SetScreens must supply a screen before
 * its accessor is used, since reading an unset or destroyed one throws.
 */
#include "game/app/View.h"

#include "engine/core/Scene.h"
#include "game/app/Registry.h"
#include "game/ui/DamageScreen.h"
#include "game/ui/FailScreen.h"
#include "game/ui/HomeScreen.h"
#include "game/ui/LevelProgressScreen.h"
#include "game/ui/ScoreScreen.h"
#include "game/ui/SuccessScreen.h"

namespace game {

engine::Ref<View> View::_instance;

View* View::Instance(engine::Scene& scene) {
    if (!_instance) _instance = scene.FindObjectOfType<View>(true);
    return _instance.Get();
}

// Instance may have cached this very view before Awake runs; the comparison with this keeps it
// from destroying itself then.
void View::Awake() {
    // A later view replaces the registered one: only that component goes; its object and the
    // screens under it stay in the scene.
    if (View* old = _instance.Get(); old && old != this) GetScene().Destroy(old);
    _instance = this;
}

HomeScreen& View::Home() const {
    return RequireEntry(_home, "View.Home");
}
FailScreen& View::Fail() const {
    return RequireEntry(_fail, "View.Fail");
}
SuccessScreen& View::Success() const {
    return RequireEntry(_success, "View.Success");
}
ScoreScreen& View::Score() const {
    return RequireEntry(_score, "View.Score");
}
LevelProgressScreen& View::LevelProgress() const {
    return RequireEntry(_levelProgress, "View.LevelProgress");
}
DamageScreen& View::Damage() const {
    return RequireEntry(_damage, "View.Damage");
}

void View::SetScreens(HomeScreen* home, FailScreen* fail, SuccessScreen* success,
                      ScoreScreen* score, LevelProgressScreen* levelProgress,
                      DamageScreen* damage) {
    // All six entries are replaced together, so a null argument clears that screen instead of
    // keeping the earlier one.
    _home = home;
    _fail = fail;
    _success = success;
    _score = score;
    _levelProgress = levelProgress;
    _damage = damage;
}

}  // namespace game

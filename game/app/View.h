// View: the screen registry. A View registers itself when created; a View created later replaces
// the registered one, whose component (not its object) is destroyed.
#pragma once

#include "engine/core/Object.h"
#include "game/app/Element.h"

namespace game {

class DamageScreen;
class FailScreen;
class HomeScreen;
class LevelProgressScreen;
class ScoreScreen;
class SuccessScreen;

class View : public Element {
public:
    /// The registered view; when none is registered, searched for in the scene and cached.
    static View* Instance(engine::Scene& scene);

    HomeScreen& Home() const;
    FailScreen& Fail() const;
    SuccessScreen& Success() const;
    ScoreScreen& Score() const;
    LevelProgressScreen& LevelProgress() const;
    DamageScreen& Damage() const;

    // Wiring.
    void SetScreens(HomeScreen* home, FailScreen* fail, SuccessScreen* success, ScoreScreen* score,
                    LevelProgressScreen* levelProgress, DamageScreen* damage);

    void Awake() override;

private:
    static engine::Ref<View> _instance;
    engine::Ref<HomeScreen> _home;
    engine::Ref<FailScreen> _fail;
    engine::Ref<SuccessScreen> _success;
    engine::Ref<ScoreScreen> _score;
    engine::Ref<LevelProgressScreen> _levelProgress;
    engine::Ref<DamageScreen> _damage;
};

}  // namespace game

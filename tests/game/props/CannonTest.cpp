// Cannon: every body gets the cannon with the level's belt of cells hanging from it; a flick that
// shows the emoji fires one Hero bullet and spends a cell, an empty belt fires nothing, and going
// home puts the belt's cells back in the pool.
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "game/app/ObjectPool.h"
#include "game/props/Bullet.h"
#include "game/props/Cannon.h"
#include "game/props/WeaponTemplates.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

class CannonTest : public testsupport::FlowFixture {
protected:
    game::BulletCellFactory& Belt() { return *s.managers.bulletCellFactory; }

    /// Children of `parent` named `name` that are active (or, with `active` false, inactive).
    static int Named(const engine::SceneObject* parent, const char* name, bool active = true) {
        int n = 0;
        for (int i = 0; parent && i < parent->ChildCount(); ++i)
            n += parent->Child(i)->Name() == name && parent->Child(i)->ActiveSelf() == active;
        return n;
    }
    int OnBelt() {
        return Named(Scene().Find("ContainerBullets"), game::BulletCellFactory::CELL_NAME);
    }
    int InPool() {
        return Named(s.managers.objectPool->containerObject, game::BulletCellFactory::CELL_NAME,
                     false);
    }
    int FlyingBullets() {
        int n = 0;
        for (game::Bullet* b : Scene().FindObjectsOfType<game::Bullet>())
            n += b->Owner().ActiveInHierarchy();
        return n;
    }
    /// A drag down, then a flick up by 0.1 from one drag to the next.
    void Flick() {
        game::Player& player = *s.managers.player;
        player.UpdateSize(-0.05f);
        player.UpdateSize(0.05f);
    }
};

TEST_F(CannonTest, TheBeltHangsFromTheCannonAndEachFlickSpendsACell) {
    s.levels[0]->SetBulletCount(2);
    EnterAndSettle(game::GameMode::Home);
    auto* cannon = dynamic_cast<game::Cannon*>(s.managers.player->Weapon());
    ASSERT_TRUE(cannon);
    ASSERT_EQ(Belt().Count(), 2);
    EXPECT_EQ(s.game->RemainBulletCount(), 2);
    // A chain: the first cell on the cannon's body, the second on the first; both below it.
    const auto& cells = Belt().Cells();
    EXPECT_EQ(cells[0]->GetComponent<engine::HingeJoint>()->ConnectedBody(),
              cannon->Owner().GetComponent<engine::RigidBody>());
    EXPECT_EQ(cells[1]->GetComponent<engine::HingeJoint>()->ConnectedBody(),
              cells[0]->GetComponent<engine::RigidBody>());
    StepSeconds(1);  // the test level has no road: body, cannon and belt fall together
    EXPECT_LT(glm::distance(cells[1]->Position(), cannon->Owner().Position()),
              2.5f * game::BulletCellFactory::CELL_SPACING + 0.2f);

    Flick();
    StepFrames(1);
    EXPECT_EQ(Belt().Count(), 1);
    EXPECT_EQ(s.game->RemainBulletCount(), 1);
    EXPECT_EQ(FlyingBullets(), 1);
    Flick();  // within the hop's second: no emoji, no shot
    EXPECT_EQ(Belt().Count(), 1);
    StepSeconds(1.1);
    Flick();
    EXPECT_EQ(Belt().Count(), 0);
    StepSeconds(1.1);
    Flick();  // the belt is empty: a hop, no shot
    StepFrames(1);
    EXPECT_EQ(cannon->ShotCount(), 2);
}

TEST_F(CannonTest, GoingHomePutsTheBeltsCellsBackInThePool) {
    s.levels[0]->SetBulletCount(3);
    EnterAndSettle(game::GameMode::Home);
    EXPECT_EQ(OnBelt(), 3);
    const int total = OnBelt() + InPool();
    EnterAndSettle(game::GameMode::Play);
    s.managers.event->OnGameModeHome();
    StepSeconds(0.5);  // faded to black: the belt is cleared
    EXPECT_EQ(Belt().Count(), 0);
    EXPECT_EQ(OnBelt(), 0);
    EXPECT_EQ(InPool(), total);
    StepSeconds(1);
    // The new body's belt again holds the level's three, lent from the same pooled cells.
    EXPECT_EQ(Belt().Count(), 3);
    EXPECT_EQ(OnBelt() + InPool(), total);
    EXPECT_EQ(s.game->RemainBulletCount(), 3);
}

}  // namespace

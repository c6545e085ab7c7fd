/*
 * Starts and stops levels through the level manager in a two-level scene and checks what becomes
 * of the background, its road collider and force zones, the collision boxes and the pickup items.
 * The fixture builds the scene once per test and hands the manager a solver through a callback;
 * StartLevel then chooses a level, generates it, makes it current and starts it. Some effects are
 * checked straight after the call and others after one stepped frame, so the place of each
 * StepFrames is part of what is tested. The last test works on a level's item lists directly and
 * starts nothing.
 */
#include "game/level/LevelManager.h"

#include <gtest/gtest.h>

#include "engine/physics/softbody/ForceZone.h"
#include "engine/physics/softbody/SoftBodyCollider.h"
#include "engine/physics/softbody/SoftBodySolver.h"
#include "game/flow/Game.h"
#include "game/level/LevelFactory.h"
#include "game/props/Coin.h"
#include "game/props/PickupItem.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestScene.h"

namespace {

using engine::SceneObject;

// A background with the road path and three force zones under "ExternalForce": one active, one
// inactive, one below an inactive holder; a fourth zone outside the holder stays unbound.
void BuildBackground(SceneObject& root) {
    root.CreateChild("ContainerRoad")->CreateChild("Road Mesh Holder");
    SceneObject* scenery = root.CreateChild("Scenery");
    SceneObject* forces = scenery->CreateChild("ExternalForce");
    forces->CreateChild("Zone0")->AddComponent<engine::ForceZone>();
    SceneObject* inactive = forces->CreateChild("Zone1");
    inactive->AddComponent<engine::ForceZone>();
    inactive->SetActive(false);
    SceneObject* group = forces->CreateChild("Group");
    group->CreateChild("Zone2")->AddComponent<engine::ForceZone>();
    // Only the holder is switched off: Zone2 keeps its own active flag and is inactive through its
    // parent, so a search limited to active objects would miss it.
    group->SetActive(false);
    root.CreateChild("Outside")->AddComponent<engine::ForceZone>();
}

// Counts into an int owned by the test, because the item itself is destroyed by the stop under
// test. The pointer has to be set before the first Reset, which dereferences it unchecked.
class CountingItem : public game::PickupItem {
public:
    int* resets = nullptr;
    void Reset() override { ++*resets; }
};

class LevelManagerTest : public testsupport::GameFixture {
protected:
    game::GameSceneParts s;
    engine::SoftBodySolver* solver = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        Load([&](engine::Application& a) {
            s = game::BuildGameScene(a, testsupport::TestLevelsScene(
                                            {"Level1", "Level2"}, {"Background", BuildBackground}));
            solver = Scene().CreateObject("Solver")->AddComponent<engine::SoftBodySolver>();
            // The lambda captures the fixture and reads the member when it is called, so the
            // manager gets whatever solver is set at that moment.
            s.managers.level->SetSolverSource([this] { return solver; });
        });
    }
    // The order matters: Generate takes no number, so the level is chosen on the game first, and
    // the result must be current before StartProcess runs.
    game::Level* StartLevel(int number) {
        s.game->SetCurrentLevel(number);
        s.managers.level->SetCurrent(s.managers.levelFactory->Generate());
        s.managers.level->StartProcess();
        return s.managers.level->Current();
    }
};

TEST_F(LevelManagerTest, StartProcessPlacesBackgroundAndAddsRoadColliderAtEndOfFrame) {
    game::Level* level = StartLevel(1);
    SceneObject* background = level->Background();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->Parent(), s.levelBackground);
    EXPECT_NEAR(background->Position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(background->EulerAngles().y, 90.0f, 1e-3f);
    SceneObject* road = level->RoadTransform();
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road, background->Find("ContainerRoad/Road Mesh Holder"));
    // The background is in place as soon as the start returns, but the collider is not; one frame
    // later it must be there.
    EXPECT_EQ(road->GetComponent<engine::SoftBodyCollider>(), nullptr);
    StepFrames(1);
    auto* collider = road->GetComponent<engine::SoftBodyCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FLOAT_EQ(collider->thickness, 0.03f);
}

TEST_F(LevelManagerTest, EveryZoneUnderExternalForceIsBoundToThePlayerSolverAndActivated) {
    SceneObject* background = StartLevel(1)->Background();
    auto zones =
        background->Find("Scenery/ExternalForce")->GetComponentsInChildren<engine::ForceZone>(true);
    ASSERT_EQ(zones.size(), 3u);
    for (engine::ForceZone* zone : zones) {
        // Exactly one entry also rules out a zone bound twice, and the assertion guards the index
        // on the next check.
        ASSERT_EQ(zone->affectedSolvers.size(), 1u) << zone->Owner().Name();
        EXPECT_EQ(zone->affectedSolvers[0].Get(), solver) << zone->Owner().Name();
        EXPECT_TRUE(zone->Owner().ActiveSelf()) << zone->Owner().Name();
    }
    EXPECT_TRUE(
        background->Find("Outside")->GetComponent<engine::ForceZone>()->affectedSolvers.empty());
}

TEST_F(LevelManagerTest, CollisionBoxesAreSwitchedOnOnceAfterTheFirstStart) {
    SceneObject* box = Scene().CreateObject("Box");
    box->SetActive(false);
    // The boxes are handed over before the first start, since that start is the one that switches
    // them on, a frame later.
    s.managers.level->SetColliderBoxs({box});
    StartLevel(1);
    EXPECT_FALSE(box->ActiveSelf());
    StepFrames(1);
    EXPECT_TRUE(box->ActiveSelf());
    EXPECT_TRUE(s.managers.level->IsInit());

    // Switched off by hand, a later start must not switch it on again.
    box->SetActive(false);
    s.managers.level->StopProcess();
    StartLevel(2);
    StepFrames(1);
    EXPECT_FALSE(box->ActiveSelf());
}

TEST_F(LevelManagerTest, StopProcessDestroysBackgroundAndResetsAndDestroysItems) {
    game::Level* level = StartLevel(1);
    int resets = 0;
    auto* item = Scene().CreateObject("Item")->AddComponent<CountingItem>();
    item->resets = &resets;
    auto* coin = Scene().CreateObject("Coin")->AddComponent<game::Coin>();
    level->AddPickupItem(item);
    level->AddPickupItem(coin);
    ASSERT_EQ(level->Coins().size(), 1u);
    // Handles rather than raw pointers, because they are read after the objects are destroyed and
    // must then give null.
    engine::Ref<SceneObject> background = level->Background();
    engine::Ref<SceneObject> itemObject = &item->Owner();

    s.managers.level->StopProcess();
    // The reset and the emptied lists are due at once; the objects themselves are checked only
    // after the next frame.
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(level->Items().empty());
    EXPECT_TRUE(level->Coins().empty());
    StepFrames(1);
    EXPECT_EQ(background.Get(), nullptr);
    EXPECT_EQ(itemObject.Get(), nullptr);
    EXPECT_EQ(level->Background(), nullptr);
}

TEST_F(LevelManagerTest, RemovingACoinTakesItOutOfBothListsAnotherItemOnlyOutOfItems) {
    game::Level* level = s.levels[0];
    auto* coin = Scene().CreateObject("Coin")->AddComponent<game::Coin>();
    auto* plain = Scene().CreateObject("Gem")->AddComponent<game::PickupItem>();
    level->AddPickupItem(coin);
    level->AddPickupItem(plain);
    // The plain item goes first: Items drops from 2 to 1 while Coins stays at 1, which shows that
    // the coin list is left alone.
    level->RemovePickupItem(plain);
    EXPECT_EQ(level->Items().size(), 1u);
    EXPECT_EQ(level->Coins().size(), 1u);
    level->RemovePickupItem(coin);
    EXPECT_TRUE(level->Items().empty());
    EXPECT_TRUE(level->Coins().empty());
}

}  // namespace

// Weapons at wake-up: the sword and the cannon make themselves the player's weapon, the bazooka
// does not; Stop puts the head back; the aiming guide starts hidden with its opening of π/12.
#include "engine/render/ShapeRenderer.h"
#include "game/props/Aiming.h"
#include "game/props/Bazooka.h"
#include "game/props/Cannon.h"
#include "game/props/Sword.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

class WeaponTest : public testsupport::FlowFixture {
protected:
    template <class W>
    W* Make(engine::SceneObject* head = nullptr) {
        W* weapon = nullptr;
        Load([&](engine::Application&) {
            engine::SceneObject* o = Scene().CreateObject("Weapon");
            if (head) head->SetParent(o, false);
            weapon = o->AddComponent<W>();
            weapon->SetHead(head);
        });
        return weapon;
    }
};

TEST_F(WeaponTest, TheSwordAndTheCannonBecomeThePlayersWeaponTheBazookaDoesNot) {
    game::Player& player = *s.managers.player;
    game::Sword* sword = Make<game::Sword>();
    EXPECT_EQ(player.Weapon(), sword);
    game::Cannon* cannon = Make<game::Cannon>();
    EXPECT_EQ(player.Weapon(), cannon);
    Make<game::Bazooka>();
    EXPECT_EQ(player.Weapon(), cannon);
    Scene().Destroy(&cannon->Owner());
    StepFrames(1);
    EXPECT_EQ(player.Weapon(), nullptr);  // a destroyed weapon is not carried
}

TEST_F(WeaponTest, StopPutsTheHeadBackWhereItWasAtWakeUp) {
    engine::SceneObject* head = Scene().CreateObject("Head");
    head->SetLocalPosition({0, 0, 0.5f});
    game::Bazooka* bazooka = Make<game::Bazooka>(head);
    head->SetLocalPosition({0, 0, 0.2f});  // a recoil
    bazooka->Stop();
    EXPECT_EQ(head->LocalPosition(), engine::Vector3(0, 0, 0.5f));
}

TEST_F(WeaponTest, TheGuideStartsHiddenWithItsOpening) {
    game::Aiming* aiming = nullptr;
    engine::DiscShape* guide = nullptr;
    engine::SceneObject* crosshair = nullptr;
    Load([&](engine::Application&) {
        engine::SceneObject* o = Scene().CreateObject("Aiming");
        o->SetLocalPosition({3, 4, 5});
        guide = o->AddComponent<engine::DiscShape>();
        guide->radius = 2;
        crosshair = o->CreateChild("Crosshair");
        aiming = o->AddComponent<game::Aiming>();
        aiming->SetGuideLine(guide);
        aiming->SetCrosshair(crosshair);
    });
    EXPECT_EQ(aiming->Owner().LocalPosition(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(guide->radius, 0);
    EXPECT_EQ(guide->angleEnd, 0);
    EXPECT_NEAR(guide->angleStart, 15, 1e-4);  // π/12
    EXPECT_EQ(crosshair->LocalScale(), engine::Vector3(0, 0, 0));
    // Aimed at a point 6 ahead: the wedge reaches it, opening about +Z, and the sight shows.
    aiming->Calculate({0, 0, 0}, {0, 1, 6}, true);
    EXPECT_NEAR(guide->radius, 6, 1e-4);
    EXPECT_NEAR(guide->angleStart, 82.5f, 1e-3);
    EXPECT_NEAR(guide->angleEnd, 97.5f, 1e-3);
    EXPECT_EQ(crosshair->LocalScale(), engine::Vector3(1, 1, 1));
    aiming->Calculate({0, 0, 0}, {0, 0, 0}, false);
    EXPECT_EQ(guide->radius, 0);
    EXPECT_EQ(crosshair->LocalScale(), engine::Vector3(0, 0, 0));
}

}  // namespace

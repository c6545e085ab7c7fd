// Player: the push factor and material switch, the size input's hops and emoji (over real time),
// death, the ride, and the body that PlayerFactory builds for a play.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "tests/game/level/PlayerFixture.h"

namespace {

using game::GameMode;
using testsupport::PlayerFixture;

// Runs each test from a live play: SetUp builds the fixture's scene, then EnterPlay generates the
// body and enters Play. The tests call the player or its factory directly and read the outcome
// from the player, the game state, the body or the render world. The tests advance time themselves
// through StepFrames and StepSeconds, so what takes effect in a frame, such as the emoji or an
// animator trigger, is checked after a step.
class PlayerTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        EnterPlay();
    }

    /// The emoji effect the scene gave the player, as the renderer sees it: drawn only while it
    /// is registered with the render world and has living particles.
    engine::ParticleSystem* Emoji() {
        engine::SceneObject* o = Scene().FindDeep("JumpEmoji");
        return o ? o->GetComponent<engine::ParticleSystem>() : nullptr;
    }
    // False covers three cases: no emoji effect in the scene, an effect not registered for
    // drawing, and a registered one with no living particles.
    bool EmojiDrawn() {
        engine::ParticleSystem* emoji = Emoji();
        if (!emoji) return false;
        const auto& drawn = Engine().Module<engine::RenderWorld>().Particles();
        return std::find(drawn.begin(), drawn.end(), emoji) != drawn.end() &&
               emoji->ParticleCount() > 0;
    }
};

TEST_F(PlayerTest, PushFactorAndMaterialFollowThePressure) {
    // The rows with pressure above zero fit 3 + 40 * drag: -0.042 gives 3 - 1.68 = 1.32. At -0.1
    // that line would give -1, and the expected pressure is 0. The push is 0.9 times the factor,
    // so 1.32 gives 1.188, while 1.28 falls to factor 1 and gives 0.9.
    struct Case {
        float drag;
        float pressure;
        float push;  // forward acceleration for the unit direction
        float friction;
    } cases[] = {
        {0.0f, 3, 2.7f, kHighFriction},           // at rest: factor 3
        {-0.05f, 1, 0.9f, kLowFriction},          // below 1.3: factor 1
        {-0.1f, 0, 0.9f, kLowFriction},           // flat: the push does not shrink further
        {0.1f, 7, 6.3f, kHighFriction},           // full
        {-0.042f, 1.32f, 1.188f, kHighFriction},  // just above the switch: factor p
        {-0.043f, 1.28f, 0.9f, kLowFriction},     // just below it
    };
    // The cases share one player, so their order matters: the fourth needs the high material back
    // after two low cases, which tests the switch in both directions.
    for (const Case& c : cases) {
        player->UpdateSize(c.drag);
        // Move follows UpdateSize because the expected push depends on the pressure just set, and
        // LastPush is read for this call.
        player->Move({0, 0, 1});
        EXPECT_NEAR(Body().Pressure(), c.pressure, 1e-4f) << "drag " << c.drag;
        EXPECT_NEAR(player->LastPush().z, c.push, 1e-4f) << "drag " << c.drag;
        EXPECT_FLOAT_EQ(Body().GetCollisionMaterial().friction, c.friction) << "drag " << c.drag;
    }
}

TEST_F(PlayerTest, SharpInflationsHopAndShowOneEmojiPerSecond) {
    // Two inflations of more than 0.03 within 1 s: two impulses, one emoji.
    ASSERT_NE(Emoji(), nullptr) << "the scene gives the player its emoji effect";
    EXPECT_FALSE(EmojiDrawn());
    player->UpdateSize(-0.05f);
    // Counted after the size is set to -0.05, so an impulse from reaching that start value does
    // not enter the difference checked below.
    const int impulses = player->JumpImpulseCount();
    player->UpdateSize(-0.01f);  // +0.04
    EXPECT_TRUE(player->IsJump());
    StepFrames(1);
    EXPECT_TRUE(EmojiDrawn());
    const int burst = Emoji()->ParticleCount();
    // Half a second keeps the next rise inside the first hop's second, so it must add an impulse
    // without a second emoji.
    StepSeconds(0.5);
    player->UpdateSize(0.03f);  // +0.04
    StepFrames(1);
    EXPECT_EQ(player->JumpImpulseCount(), impulses + 2);
    EXPECT_EQ(player->EmojiShownCount(), 1);
    // At most the first burst, not exactly it, as particles may have died during the half second.
    EXPECT_LE(Emoji()->ParticleCount(), burst) << "no second burst within the hop";
    // The stored value is the last size passed in, 0.03, not the rise of 0.04.
    EXPECT_FLOAT_EQ(player->AccelerationSize(), 0.03f);
    StepSeconds(1.0);
    EXPECT_FALSE(EmojiDrawn()) << "the emoji shows for a moment only";
}

// The rise of 0.025 lies between the two thresholds: above 0.02, so it gives an impulse, but not
// above 0.03, which the jump flag and the emoji need. A rise of 0.015 and a fall give nothing.
TEST_F(PlayerTest, SmallInflationHopsWithoutEmojiOrJumpFlag) {
    struct Case {
        float from, to;
        int impulses;
    } cases[] = {
        {0.0f, 0.025f, 1}, {0.01f, 0.025f, 0}, {0.02f, 0.0f, 0}};  // no rise > 0.02 between
    for (const Case& c : cases) {
        player->UpdateSize(c.from);
        const int before = player->JumpImpulseCount();
        player->UpdateSize(c.to);
        EXPECT_EQ(player->JumpImpulseCount() - before, c.impulses) << c.from << "->" << c.to;
        EXPECT_FALSE(player->IsJump()) << c.from << "->" << c.to;
    }
    EXPECT_EQ(player->EmojiShownCount(), 0);
}

TEST_F(PlayerTest, HopLastsOneSecondOfRealTimeWhateverTheTimeScale) {
    ASSERT_NE(Emoji(), nullptr);
    Engine().GetTime().SetTimeScale(0.5f);
    // A jump needs a rise of more than 0.03, so this relies on EnterPlay leaving the size below
    // 0.01.
    player->UpdateSize(0.04f);
    ASSERT_TRUE(player->IsJump());
    StepSeconds(0.95);  // 0.475 s of game time
    EXPECT_TRUE(player->IsJump());
    // Now 1.05 s of real time but only 0.525 s of game time have passed; a hop timed by the game
    // clock would still be running.
    StepSeconds(0.1);
    EXPECT_FALSE(player->IsJump()) << "cleared after 1 s of real time, not 2";
    const int living = Emoji()->ParticleCount();
    // From 0.04 to 0.08 is again a rise of 0.04, enough for a full hop now that the first has
    // ended.
    player->UpdateSize(0.08f);
    StepFrames(1);
    EXPECT_EQ(player->EmojiShownCount(), 2) << "a new hop shows the emoji again";
    EXPECT_GT(Emoji()->ParticleCount(), living) << "with a new burst";
}

// No frame is stepped here, so Die must set both flags and reach EndFail before it returns, and
// Reset must clear both flags just as directly.
TEST_F(PlayerTest, DieMarksBothAndEndsThePlayInFailure) {
    player->Die();
    EXPECT_TRUE(player->IsDead());
    EXPECT_TRUE(s.game->IsDead());
    EXPECT_EQ(Current(), GameMode::EndFail);
    player->Reset();
    EXPECT_FALSE(s.game->IsDead());
    EXPECT_FALSE(player->IsDead());
}

TEST_F(PlayerTest, RideSwitchesGravityOffAndFiresTheRideTrigger) {
    player->Ride();
    EXPECT_FALSE(player->Rigidbody()->UseGravity());
    EXPECT_TRUE(player->Animator()->ApplyRootMotion());
    // Gravity and root motion change within Ride itself; the animator needs a frame to act on the
    // trigger and enter its state.
    StepFrames(1);
    EXPECT_EQ(player->Animator()->CurrentState(), "Ride");
}

TEST_F(PlayerTest, FactoryBuildsHeroUnderTheRootAndRemovesIt) {
    s.managers.playerFactory->Remove();
    // The removal is checked after a frame, when the player must no longer hold the old body.
    StepFrames(1);
    EXPECT_FALSE(s.managers.playerFactory->HasBody());
    EXPECT_EQ(player->SoftBody(), nullptr) << "the last play's body is gone";

    // Player::Initialize is not called again, so the references checked below must be right after
    // Generate alone.
    s.managers.playerFactory->Generate();  // as at the next Home entry
    engine::SceneObject* hero = s.managers.playerFactory->Body();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->Name(), "Hero");
    EXPECT_EQ(hero->Parent(), root);
    EXPECT_EQ(hero->LocalPosition(), (engine::Vector3{0, 3.5f, 0}));
    EXPECT_EQ(player->Origin(), hero);
    EXPECT_EQ(player->Root(), root);
    EXPECT_EQ(player->Follow(), follow);
    EXPECT_EQ(player->SoftBody(), hero->GetComponent<engine::ClothActor>());
    EXPECT_EQ(player->Animator(), hero->GetComponent<engine::Animator>());
    EXPECT_EQ(player->Rigidbody(), hero->GetComponent<engine::RigidBody>());

    // The follow point's sensor relays to player control; a second play reuses both.
    EXPECT_EQ(Relay().listener.Get(), &control->Owner());
    EXPECT_EQ(Relay().TriggerListenerTarget(), control);
    // EnterPlay already generated once, so a count of one here shows that the second Generate
    // added no duplicate relay; the collider count below does the same for the sensor.
    EXPECT_EQ(follow->GetComponents<game::TriggerListener>().size(), 1u);
    ASSERT_EQ(follow->GetComponents<engine::Collider>().size(), 1u);
    auto* sensor = follow->GetComponent<engine::SphereCollider>();
    ASSERT_NE(sensor, nullptr);
    EXPECT_TRUE(sensor->IsTrigger());
    ASSERT_NE(follow->GetComponent<engine::RigidBody>(), nullptr);
    EXPECT_TRUE(follow->GetComponent<engine::RigidBody>()->IsKinematic());
}

TEST_F(PlayerTest, FactoryWithoutTemplatesLogsAndBuildsNothing) {
    s.managers.playerFactory->Remove();
    StepFrames(1);
    s.managers.playerFactory->SetSource({});
    // Created just before Generate, so the count of one error belongs to that call and not to the
    // set-up.
    engine::LogCapture log;
    s.managers.playerFactory->Generate();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no body templates"), 1);
    EXPECT_FALSE(s.managers.playerFactory->HasBody());
}

TEST_F(PlayerTest, FollowPointTracksTheTopOfTheBodyUntilTheGoal) {
    StepFrames(2);
    const engine::Bounds bounds = Body().WorldBounds();
    EXPECT_NEAR(follow->Position().y, bounds.max.y, 0.2f);
    EXPECT_NEAR(follow->Position().z, bounds.Center().z, 0.2f);

    engine::SceneObject* drop = Prop("ColliderDrop", nullptr, true);
    // The relay is called directly, so the prop need not be near the follow point, and it counts
    // as the goal without a real overlap.
    Enter(drop);  // IsGoalIn: the follow point stays
    const engine::Vector3 held = follow->Position();
    StepFrames(10);
    // Compared exactly, unlike the 0.2 tolerance above: after the goal the point must not move at
    // all during ten frames of play.
    EXPECT_EQ(follow->Position(), held);
}

}  // namespace

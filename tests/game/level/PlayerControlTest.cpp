// PlayerControlManager: the drag arithmetic and its memory across touches, the forward push and
// what stops it, the end-of-play rules by the names of what is touched, and start/stop counting.
// Contacts are faked through the solver's collision event and the follow point's relay.
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/softbody/BlinkHighlighter.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "game/props/Obstacle.h"
#include "tests/game/level/PlayerFixture.h"

namespace {

using engine::PointerScriptEvent;
using game::GameMode;
using testsupport::PlayerFixture;

class PlayerControlTest : public PlayerFixture {
protected:
    // Enters play before each test, so the control is already running when the test body starts.
    void SetUp() override {
        PlayerFixture::SetUp();
        EnterPlay();
    }
    /// A press at (x, y), held for a few frames so that drags follow.
    void Press(float x, float y) {
        Inject(PointerScriptEvent::Kind::Down, x, y);
        StepFrames(3);
    }
    void DragTo(float x, float y) {
        Inject(PointerScriptEvent::Kind::Move, x, y);
        StepFrames(1);
    }
    void Release() {
        Inject(PointerScriptEvent::Kind::Up);
        StepFrames(1);
    }
    // Counts all registered updatables, not just the control's own, so tests compare it with an
    // earlier reading instead of a fixed number.
    int Pushes() const { return s.managers.updatableObject->TotalCount(); }
};

TEST_F(PlayerControlTest, DragOffsetIsClampedVerticallyAndSetsThePressure) {
    Press(0.5f, 0.5f);
    EXPECT_EQ(control->InputActionStatus(), game::InputAction::Drag);
    // Each row is measured from the press at (0.5, 0.5), not from the row before: y = 0.2 is 0.3
    // below the press and is cut to −0.1.
    struct Case {
        float x, y;    // pointer, viewport units
        float dx, dy;  // offset
        float pressure;
    } cases[] = {
        {0.5f, 0.55f, 0, 0.05f, 5},
        {0.7f, 0.8f, 0.2f, 0.1f, 7},  // 0.3 up: still +0.1; x is not clamped
        {0.5f, 0.2f, 0, -0.1f, 0},    // 0.3 down: −0.1
        {0.1f, 0.5f, -0.4f, 0, 3},
    };
    for (const Case& c : cases) {
        DragTo(c.x, c.y);
        EXPECT_NEAR(control->MouseDiff().x, c.dx, 1e-4f) << c.x << "," << c.y;
        EXPECT_NEAR(control->MouseDiff().y, c.dy, 1e-4f) << c.x << "," << c.y;
        EXPECT_EQ(control->MouseDiff().z, 0);
        // The expected pressures fit 3 + 40 × dy with a floor of 0: 0.05 gives 5, 0.1 gives 7, and
        // −0.1 would give −1 and so ends at 0.
        EXPECT_NEAR(Body().Pressure(), c.pressure, 1e-3f) << c.x << "," << c.y;
    }
    Release();
    EXPECT_EQ(control->InputActionStatus(), game::InputAction::Up);
}

TEST_F(PlayerControlTest, ANewTouchContinuesFromTheLastOffset) {
    Press(0.5f, 0.5f);
    DragTo(0.5f, 0.58f);
    Release();
    EXPECT_NEAR(control->MousePoint().y, 0.08f, 1e-4f) << "kept after the finger lifts";

    Press(0.3f, 0.2f);  // elsewhere: this point counts as +0.08
    // The start point is the press minus the kept offset, 0.2 − 0.08 = 0.12. The held pointer
    // therefore still yields 0.08, and the move to 0.21 yields 0.09 instead of jumping.
    EXPECT_NEAR(control->StartMousePosition().y, 0.12f, 1e-4f);
    EXPECT_NEAR(control->MouseDiff().y, 0.08f, 1e-4f) << "the held pointer drags in place";
    DragTo(0.3f, 0.21f);
    EXPECT_NEAR(control->MouseDiff().y, 0.09f, 1e-4f);

    // The next play starts from zero.
    Release();
    // Lifting the finger keeps the offset; StopProcess is what clears it.
    control->StopProcess();
    EXPECT_EQ(control->MousePoint(), (engine::Vector3{0, 0, 0}));
}

TEST_F(PlayerControlTest, StartTwiceSubscribesOnceAndStopTwiceDoesNothing) {
    EXPECT_TRUE(control->IsRunning());
    // The input events are static and may have other subscribers, so the test records the counts
    // while running and checks only how they change.
    const size_t downs = game::InputManager::OnDown.Count();
    const size_t drags = game::InputManager::OnDrag.Count();
    const size_t ups = game::InputManager::OnUp.Count();
    const size_t collisions = solver->OnCollision.Count();
    const int registered = Pushes();
    // A second start while running must add no handler; otherwise one touch would be handled
    // twice.
    control->StartProcess();
    EXPECT_EQ(game::InputManager::OnDown.Count(), downs);
    EXPECT_EQ(game::InputManager::OnDrag.Count(), drags);
    EXPECT_EQ(solver->OnCollision.Count(), collisions);
    EXPECT_EQ(Pushes(), registered);

    // After two stops each count is down by exactly one, so the second stop removes nothing
    // further.
    control->StopProcess();
    control->StopProcess();
    EXPECT_FALSE(control->IsRunning());
    EXPECT_EQ(game::InputManager::OnDown.Count(), downs - 1);
    EXPECT_EQ(game::InputManager::OnDrag.Count(), drags - 1);
    EXPECT_EQ(game::InputManager::OnUp.Count(), ups - 1);
    EXPECT_EQ(solver->OnCollision.Count(), collisions - 1);
    EXPECT_EQ(Pushes(), registered - 1);
    EXPECT_EQ(player->Speed(), 0);
}

TEST_F(PlayerControlTest, DropperHoldStopsThePushButNotTheSize) {
    StepFrames(1);
    EXPECT_NEAR(player->LastPush().z, 2.7f, 1e-4f);
    control->SetIsDropping(true);
    // Growing the body changes what a push would be, so a reading that stays at 2.7 shows that no
    // push was made, not that an equal one was repeated.
    player->UpdateSize(0.1f);  // a push now would be 6.3
    StepFrames(2);
    EXPECT_NEAR(player->LastPush().z, 2.7f, 1e-4f) << "no push while dropping";
    Press(0.5f, 0.5f);
    DragTo(0.5f, 0.45f);
    // The drag of −0.05 gives 3 − 40 × 0.05 = 1, the same pressure rule as outside a drop.
    EXPECT_NEAR(Body().Pressure(), 1, 1e-3f) << "drag still sizes the body";
    control->StopProcess();
    EXPECT_FALSE(control->IsDropping()) << "cleared by StopProcess";
}

TEST_F(PlayerControlTest, GoalStopsThePushOnlyAndBlinksWhatIsTouched) {
    engine::SceneObject* goal = Prop("Goal");
    auto* renderer = goal->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(engine::MeshFactory::Box({1, 1, 1}));
    renderer->SetSharedMaterial(std::make_shared<engine::Material>(engine::ShaderKind::Lit));
    goal->AddComponent<engine::BlinkHighlighter>()->highlight = {1, 0, 0, 1};
    const int registered = Pushes();
    // The two distances bracket the contact limit: 0.02 must be ignored and 0.005 must count.
    Touch(goal, 0.02f);  // not touching yet
    EXPECT_EQ(Pushes(), registered);
    Touch(goal, 0.005f);
    // One registration fewer means that the push has been taken off the update list, while the
    // mode and the goal flag stay as they were.
    EXPECT_EQ(Pushes(), registered - 1);
    EXPECT_EQ(Current(), GameMode::Play) << "the play goes on";
    EXPECT_FALSE(control->IsGoalIn());
    EXPECT_EQ(renderer->GetMaterial().GetColor("_BaseColor"), (engine::Color{1, 0, 0, 1}))
        << "the touched object blinks";
}

TEST_F(PlayerControlTest, HoleEndsThePlayOnceOverManySteps) {
    engine::SceneObject* goalArea = Scene().CreateObject("GoalArea");
    // The trigger and the arrow share GoalArea as parent, the layout in which reaching the hole is
    // expected to stop the arrow.
    engine::SceneObject* hole = Prop("HoleTrigger", goalArea);
    auto* arrow = goalArea->CreateChild("ArrowGuide")->AddComponent<engine::ParticleSystem>();
    arrow->Play(true);
    // The solver can report the same contact step after step, so the hole is touched 20 times and
    // only the first touch may change the mode.
    for (int step = 0; step < 20; ++step) {
        Touch(hole);
        StepFrames(1);
    }
    EXPECT_TRUE(control->IsGoalIn());
    EXPECT_FALSE(arrow->IsPlaying());
    EXPECT_EQ(Count("Play>EndSuccess"), 1);
    EXPECT_EQ(Current(), GameMode::EndSuccess);
}

TEST_F(PlayerControlTest, ContactsWithoutAColliderAreSkipped) {
    std::vector<engine::SoftBodyContact> contacts(2);
    // One index below the range and one far beyond it: both must be rejected before the collider
    // list is indexed.
    contacts[0].colliderIndex = -1;
    contacts[1].colliderIndex = 100000;
    solver->OnCollision.Invoke(*solver, std::span<const engine::SoftBodyContact>(contacts));
    EXPECT_EQ(Current(), GameMode::Play);
}

TEST_F(PlayerControlTest, DropKillsTheBodyAndIsIgnoredOnceThePlayEnded) {
    engine::SceneObject* drop = Prop("ColliderDrop", nullptr, true);
    Enter(drop);
    EXPECT_TRUE(control->IsGoalIn());
    EXPECT_TRUE(player->IsDead());
    EXPECT_EQ(Count("Play>EndFail"), 1);

    const size_t changes = modeChanges.size();
    // Revives the player, so that a second kill would show in IsDead; without this the check below
    // could not tell the two apart.
    player->Reset();
    Enter(drop);  // the play has ended
    StepFrames(1);
    EXPECT_EQ(modeChanges.size(), changes);
    EXPECT_FALSE(player->IsDead());
}

TEST_F(PlayerControlTest, FollowSensorMeetsARealDropTriggerThroughThePhysicsWorld) {
    engine::SceneObject* drop = Scene().CreateObject("ColliderDrop");
    // Centred on the follow point with sides of 40, the box overlaps the sensor from the start. No
    // contact is faked here; the stepped time lets the physics world report it.
    drop->SetPosition(follow->Position());
    auto* box = drop->AddComponent<engine::BoxCollider>();
    box->SetSize({40, 40, 40});
    box->SetTrigger(true);
    StepSeconds(0.2);
    EXPECT_TRUE(control->IsGoalIn());
    EXPECT_EQ(Count("Play>EndFail"), 1);
}

TEST_F(PlayerControlTest, DropAfterAHoleWinIsIgnored) {
    engine::SceneObject* hole = Prop("HoleTrigger");
    engine::SceneObject* drop = Prop("ColliderDrop", nullptr, true);
    // The win comes first, so the drop arrives at a play that has already ended and must neither
    // kill the body nor turn success into failure.
    Touch(hole);
    Enter(drop);
    EXPECT_FALSE(player->IsDead());
    EXPECT_EQ(Current(), GameMode::EndSuccess);
}

TEST_F(PlayerControlTest, PassingAGateHitsItOnEntryAndBurstsItOnExit) {
    engine::SceneObject* gate = Scene().CreateObject("Gate");
    auto* obstacle = gate->AddComponent<game::Obstacle>();
    auto* guide = gate->CreateChild("Guide")->AddComponent<engine::ParticleSystem>();
    auto* line = gate->CreateChild("ExplodeLine")->AddComponent<engine::RectangleShape>();
    // Off from the start, so that finding it enabled later can serve as the sign of the burst.
    line->SetEnabled(false);
    obstacle->_guide = guide;
    obstacle->_explodeLine = line;
    // The trigger is a child of the gate, while the obstacle sits on the gate itself, so the
    // control has to get from the touched part to its parent's component.
    engine::SceneObject* pass = Prop("ColliderPass", gate, true);
    // The guide must be seen playing first, or its being stopped on entry would prove nothing.
    StepFrames(1);
    ASSERT_TRUE(guide->IsPlaying());
    Enter(pass);
    EXPECT_FALSE(guide->IsPlaying()) << "the guide stops on entry";
    EXPECT_FALSE(line->Enabled()) << "no burst before the body leaves";
    Exit(pass);
    EXPECT_TRUE(line->Enabled()) << "the outline bursts on exit";
}

TEST_F(PlayerControlTest, HelicopterRidesThenWinsAfterOnePointEightSeconds) {
    engine::LogCapture log;
    engine::SceneObject* heli = Prop("Helicopter", nullptr, true);
    Enter(heli);
    EXPECT_EQ(log.Count("Game Pass !!! Helicopter"), 1);
    // The end flag is raised on entry although the mode stays Play until the ride is over; that
    // flag is what must block the second entry.
    EXPECT_TRUE(s.game->IsEnd()) << "end-ready";
    EXPECT_TRUE(player->Animator()->ApplyRootMotion());
    Enter(heli);  // the play is over: nothing twice
    EXPECT_EQ(log.Count("Game Pass !!!"), 1);

    // At half speed 3.5 s make 1.75 s of game time, just short of 1.8; another 0.2 s adds 0.1 and
    // passes it at 1.85. A chain run on real time would have finished before the first check.
    Engine().GetTime().SetTimeScale(0.5f);  // the chain runs in game time
    StepSeconds(3.5);                       // 1.75 s of game time
    EXPECT_EQ(Current(), GameMode::Play);
    StepSeconds(0.2);
    EXPECT_EQ(Current(), GameMode::EndSuccess);
    EXPECT_EQ(Count("Play>EndSuccess"), 1);
}

}  // namespace

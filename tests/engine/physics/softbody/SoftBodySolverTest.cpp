#include "engine/physics/softbody/SoftBodySolver.h"

#include <span>
#include <vector>

#include "engine/physics/RigidBody.h"
#include "engine/physics/softbody/ForceZone.h"
#include "tests/engine/physics/softbody/SoftBodyScene.h"

namespace {

using engine::ClothActor;
using engine::SoftBodyContact;
using engine::SoftBodySolver;
using engine::Vector3;

class SoftBodySolverTest : public testsupport::SoftBodyScene {};

// A level is built again for every play: its colliders are destroyed and new ones added, over
// and over. The world keeps one slot per collider alive, not one per collider ever added, and an
// index kept from an earlier road reads as gone, not as the road that took its slot.
TEST_F(SoftBodySolverTest, ARoadBuiltAgainAndAgainTakesTheSlotOfTheOneBeforeIt) {
    SoftBodySolver* solver = nullptr;
    AddBody(solver);
    std::vector<int> touched;
    solver->OnCollision.Add([&](SoftBodySolver&, std::span<const SoftBodyContact> contacts) {
        for (const auto& c : contacts)
            touched.push_back(c.colliderIndex);
    });
    std::vector<int> earlier;  // one index of each road before the current one
    for (int play = 0; play < 200; ++play) {
        engine::SoftBodyCollider* road = AddRoad();
        touched.clear();
        Simulate(testsupport::kStep * 3);
        ASSERT_FALSE(touched.empty()) << "play " << play;
        EXPECT_EQ(solver->ColliderAt(touched.back()), road) << "play " << play;
        for (int index : earlier)
            ASSERT_EQ(solver->ColliderAt(index), nullptr) << "play " << play << ", index " << index;
        earlier.push_back(touched.back());
        scene.Destroy(&road->Owner());
        engine.Step(testsupport::kFrame);
    }
    EXPECT_LE(engine.Module<engine::SoftBodyWorld>().ColliderSlots(), 2);
}

TEST_F(SoftBodySolverTest, OnCollisionListsTheStepsContactsWithTheirCollider) {
    engine::SoftBodyCollider* road = AddRoad();
    SoftBodySolver* solver = nullptr;
    ClothActor* body = AddBody(solver);
    Simulate(1);  // resting on the road
    std::vector<SoftBodyContact> seen;
    std::vector<engine::SoftBodyCollider*> colliders;
    solver->OnCollision.Add([&](SoftBodySolver& s, std::span<const SoftBodyContact> contacts) {
        seen.assign(contacts.begin(), contacts.end());
        for (const auto& c : contacts)
            colliders.push_back(s.ColliderAt(c.colliderIndex));
    });
    Simulate(testsupport::kStep);
    ASSERT_FALSE(seen.empty());
    for (size_t k = 0; k < seen.size(); ++k) {
        const SoftBodyContact& c = seen[k];
        EXPECT_EQ(colliders[k], road);
        EXPECT_EQ(c.actor, 0);
        ASSERT_LT(c.particle, static_cast<int>(body->Positions().size()));
        EXPECT_LE(c.distance, 0);
        EXPECT_GT(c.distance, -0.1f);      // the deepest a substep pressed it in
        EXPECT_NEAR(c.point.y, 0, 1e-3f);  // on the road surface
        EXPECT_NEAR(c.normal.y, 1, 1e-3f);
    }
    // The index outlives its collider: it then reads as null, as does one never handed out.
    const int index = seen[0].colliderIndex;
    scene.Destroy(&road->Owner());
    engine.Step(testsupport::kFrame);
    EXPECT_EQ(solver->ColliderAt(index), nullptr);
    EXPECT_EQ(solver->ColliderAt(-1), nullptr);
    EXPECT_EQ(solver->ColliderAt(1000), nullptr);
}

TEST_F(SoftBodySolverTest, ContactsPushADynamicBodyBackAndLeaveAKinematicOneAlone) {
    for (const bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        auto* plank = scene.CreateObject("Plank");
        auto* rigid = plank->AddComponent<engine::RigidBody>();
        rigid->SetUseGravity(false);
        rigid->SetKinematic(kinematic);
        plank->AddComponent<engine::BoxCollider>()->SetSize({2, 0.2f, 2});
        plank->AddComponent<engine::SoftBodyCollider>();
        SoftBodySolver* solver = nullptr;
        ClothActor* body = AddBody(solver, {0, 0.2f, 0});
        Simulate(0.3f);
        EXPECT_GT(body->WorldBounds().min.y, 0.05f) << "rests on the plank";
        if (kinematic) {
            EXPECT_FLOAT_EQ(rigid->Velocity().y, 0);
        } else {
            EXPECT_LT(rigid->Velocity().y, -0.01f) << "pressed down by the body";
        }
        scene.Destroy(plank);
        scene.Destroy(&solver->Owner());
        engine.Step(testsupport::kFrame);
    }
}

TEST_F(SoftBodySolverTest, GravityChangesTakeEffectOnUpdateParameters) {
    SoftBodySolver* solver = nullptr;
    ClothActor* body = AddBody(solver, {0, 10, 0});  // in the air, no road
    solver->gravity = {0, 0, 0};
    Simulate(0.5f);
    EXPECT_LT(body->AverageVelocity().y, -4) << "still under the gravity applied at enable";
    solver->UpdateParameters();
    const float before = body->AverageVelocity().y;
    Simulate(0.5f);
    EXPECT_NEAR(body->AverageVelocity().y, before, 0.3f);
}

// A zone at the origin acting on a body in the air one metre along +X, without gravity.
TEST_F(SoftBodySolverTest, ForceZoneModesPushAlongTheirDirection) {
    struct Case {
        engine::ForceZoneMode mode;
        Vector3 direction;
    };
    const Case cases[] = {
        {engine::ForceZoneMode::Directional, {0, 0, 1}},  // the zone's forward
        {engine::ForceZoneMode::Radial, {1, 0, 0}},       // away from the centre
        {engine::ForceZoneMode::Vortex, {0, 0, -1}},      // around the zone's up axis
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SoftBodySolver* solver = nullptr;
        ClothActor* body = AddBody(solver, {1, 20, 0});
        solver->gravity = {0, 0, 0};
        solver->UpdateParameters();
        auto* zoneObject = scene.CreateObject("Zone");
        zoneObject->SetPosition({0, 20.55f, 0});
        auto* zone = zoneObject->AddComponent<engine::ForceZone>();
        zone->mode = c.mode;
        zone->radius = 3;
        zone->intensity = 10;
        zone->affectedSolvers.push_back(engine::Ref<SoftBodySolver>(solver));
        Simulate(0.1f);
        const Vector3 v = body->AverageVelocity();
        EXPECT_GT(glm::dot(v, c.direction), 0.5f);
        EXPECT_GT(glm::dot(glm::normalize(v), c.direction), 0.9f);
        scene.Destroy(zoneObject);
        scene.Destroy(&solver->Owner());
        engine.Step(testsupport::kFrame);
    }
}

TEST_F(SoftBodySolverTest, ForceZoneOnlyMovesTheSolversInItsList) {
    AddRoad();
    SoftBodySolver *listed = nullptr, *other = nullptr;
    ClothActor* pushed = AddBody(listed, {-0.7f, 0, 0});
    ClothActor* left = AddBody(other, {0.7f, 0, 0});
    Simulate(0.5f);
    const float pushedZ = pushed->CenterOfMass().z, leftZ = left->CenterOfMass().z;
    auto* zone = scene.CreateObject("Zone")->AddComponent<engine::ForceZone>();
    zone->radius = 4;
    zone->intensity = 8;
    zone->affectedSolvers.push_back(engine::Ref<SoftBodySolver>(listed));
    Simulate(0.5f);
    EXPECT_GT(pushed->CenterOfMass().z - pushedZ, 0.2f);
    EXPECT_NEAR(left->CenterOfMass().z, leftZ, 0.02f);
}

}  // namespace

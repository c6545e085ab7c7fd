// The body measurements on the real simulation: a 642-particle icosphere of radius 0.5 on a
// triangle-mesh road.
#include "engine/physics/softbody/ClothActor.h"

#include <stdexcept>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"

#include "tests/engine/physics/softbody/SoftBodyScene.h"

namespace {

using engine::ClothActor;
using engine::SoftBodySolver;
using engine::Vector3;
using testsupport::BodyShape;
using testsupport::kBodyRadius;

constexpr float kRoadTolerance = 0.05f;  // m a particle may sit below the surface, at most

// Gives each test one body on a road. AddBody also fills in solver, which the render test needs to
// place a second body under the same owner.
class ClothActorBody : public testsupport::SoftBodyScene {
protected:
    SoftBodySolver* solver = nullptr;
    ClothActor* body = nullptr;

    void SetUp() override {
        AddRoad();
        body = AddBody(solver);
    }
    // Continues from whatever shape the body has now, so successive calls compare states of the
    // same body, and the pressure stays set afterwards. Returns the shape measured at the end of
    // the run.
    BodyShape SettleAt(float pressure, float seconds = 2) {
        body->SetPressure(pressure);
        Simulate(seconds);
        return BodyShape::Of(*body);
    }
};

TEST_F(ClothActorBody, BuildsOneParticlePerWeldedVertexWithTheRestVolumeAtThree) {
    // 642 = 10 * 4^3 + 2, the distinct vertices of an icosahedron split three times. Vertices that
    // a mesh repeats at one place must share a particle.
    ASSERT_EQ(body->Positions().size(), 642u);
    const float sphere = 4.0f / 3.0f * 3.14159265f * kBodyRadius * kBodyRadius * kBodyRadius;
    EXPECT_NEAR(body->RestVolume(), sphere, 0.05f * sphere);  // an icosphere is a bit smaller
    // Nothing has been simulated yet, so the volume must equal the rest volume as built. Pressure
    // 3 is the neutral one, with a factor of 1.
    EXPECT_NEAR(body->Volume(), body->RestVolume(), 1e-4f);
    EXPECT_FLOAT_EQ(ClothActor::VolumeFactor(3), 1);
    EXPECT_GE(ClothActor::VolumeFactor(7), 1.8f);
}

TEST_F(ClothActorBody, PressureIsClampedToItsRangeAndNanIsAnError) {
    body->SetPressure(9);
    EXPECT_FLOAT_EQ(body->Pressure(), 7);
    body->SetPressure(-1);
    EXPECT_FLOAT_EQ(body->Pressure(), 0);
    // NaN compares false with both limits, so clamping cannot be relied on to catch it; it must be
    // rejected explicitly.
    EXPECT_THROW(body->SetPressure(std::nanf("")), std::invalid_argument);
}

TEST_F(ClothActorBody, FullPressureHoldsAtLeastNearlyTwiceTheVolumeAndIsRounderAndHarder) {
    const BodyShape rest = SettleAt(3);
    const BodyShape full = SettleAt(7);
    // The same 1.8 that VolumeFactor(7) has to reach, here measured on the settled body instead of
    // taken from the formula.
    EXPECT_GE(full.volume, 1.8f * rest.volume);
    EXPECT_LT(full.roundness, rest.roundness);                      // rounder
    EXPECT_GT(full.height / full.width, rest.height / rest.width);  // sags less: harder
    EXPECT_GT(full.lowest, -kRoadTolerance);
}

TEST_F(ClothActorBody, NoPressureSagsIntoAPuddleWithoutInvertingOrExploding) {
    const BodyShape rest = SettleAt(3);
    // Deflating gets 3 s instead of 2 to let the body spread out.
    const BodyShape flat = SettleAt(0, 3);
    EXPECT_LE(flat.height, 0.4f * rest.height);
    EXPECT_GT(flat.volume, 0);
    EXPECT_TRUE(flat.finite);
    // 4 * 2 * 0.5 = 4 m, four diameters of the undeformed body.
    EXPECT_LT(flat.width, 4 * 2 * kBodyRadius);  // spread, not blown apart
    EXPECT_GT(flat.lowest, -kRoadTolerance);
}

// Re-inflating regains the shape within a second and stays on the road: the lowest point never
// rises more than 0.3 radii above the surface (a body that launches itself fails this).
TEST_F(ClothActorBody, ReinflatingRegainsShapeWithinOneSecondWithoutLeavingTheRoad) {
    struct Case {
        float from, to;
    };
    for (const Case c : {Case{0, 3}, Case{3, 7}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        // Brings the body back to its neutral shape first, because the second case inherits the
        // fully deflated and re-inflated body of the first.
        SettleAt(3);
        const float restHeight = BodyShape::Of(*body).height;
        SettleAt(c.from, 3);
        body->SetPressure(c.to);
        // Start values that any real sample replaces: the highest and the deepest position of the
        // body's lowest point over both runs below.
        float highestLowest = -1e9f, deepest = 1e9f;
        const auto track = [&] {
            const float lowest = BodyShape::Of(*body).lowest;
            highestLowest = std::max(highestLowest, lowest);
            deepest = std::min(deepest, lowest);
        };
        Simulate(1, track);
        const BodyShape after = BodyShape::Of(*body);
        // For 0 -> 3 this asks for 0.9 rest volumes; for 3 -> 7, with a factor of at least 1.8,
        // for at least 1.62.
        EXPECT_GE(after.volume, 0.9f * body->RestVolume() * ClothActor::VolumeFactor(c.to));
        // restHeight was measured at pressure 3, so it is no yardstick for a body blown up to 7.
        if (c.to == 3) {
            EXPECT_GE(after.height, 0.85f * restHeight);
        }
        Simulate(1, track);  // and it does not jump once the shape is back
        EXPECT_LE(highestLowest, 0.3f * kBodyRadius);
        EXPECT_GT(deepest, -kRoadTolerance);
    }
}

// Through the whole frame: the physics hook steps the body, LateUpdate writes the render mesh.
TEST_F(ClothActorBody, RenderMeshAndProxyFollowTheParticles) {
    auto* object = scene.CreateObject("Rendered", &solver->Owner());
    // Kept inactive until mesh, actor and position are in place, so that the actor starts up with
    // all three. By the check after activation it has already swapped in its own mesh.
    object->SetActive(false);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    const auto source = engine::MeshFactory::Icosphere(kBodyRadius, 2);
    renderer->SetMesh(source);
    auto* rendered = object->AddComponent<ClothActor>();
    object->SetPosition({0, 3, 0});
    object->SetActive(true);
    ASSERT_NE(renderer->GetMesh(), source) << "a shared mesh is copied, never edited";
    // The result is dropped: the call makes sure the physics world is there before the frames run.
    engine.Module<engine::PhysicsWorld>();
    // Half a second at 60 frames per second gives a fall of about 1.2 m. The body is still in the
    // air and nearly round, which is why the proxy's radius can be compared with kBodyRadius.
    StepFrames(30);

    const engine::Mesh& mesh = *renderer->GetMesh();
    EXPECT_NEAR(object->Position().y, rendered->CenterOfMass().y, 1e-4f);
    EXPECT_LT(object->Position().y, 3 - 0.5f) << "it fell";
    // Samples every 37th vertex, as each one is compared with all particles. The search is by
    // distance because welding means vertex and particle indices need not match. Mesh positions
    // are local and particles are in world space, hence TransformPoint.
    for (size_t v = 0; v < mesh.positions.size(); v += 37) {
        const Vector3 world = object->TransformPoint(mesh.positions[v]);
        const auto p = rendered->Positions();
        float nearest = 1e9f;
        for (const Vector3& q : p)
            nearest = std::min(nearest, glm::distance(q, world));
        EXPECT_LT(nearest, 1e-4f);
    }
    engine::SceneObject* proxy = object->Find("BodyProxy");
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->Layer(), engine::PhysicsWorld::LayerIndex("PlayerBody"));
    auto* sphere = proxy->GetComponent<engine::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    // Solid and kinematic: it can push dynamic bodies and set off triggers, while its position
    // comes from the particles and not from contacts.
    EXPECT_FALSE(sphere->IsTrigger());
    EXPECT_NEAR(sphere->Radius(), kBodyRadius, 0.1f);
    EXPECT_TRUE(proxy->GetComponent<engine::RigidBody>()->IsKinematic());
    EXPECT_NEAR(glm::distance(proxy->Position(), rendered->CenterOfMass()), 0, 1e-4f);
}

TEST_F(ClothActorBody, ImpulseChangesEveryParticlesVelocityAtOnce) {
    // Gives the body some motion first, so the impulse has to add to the velocity rather than
    // replace it.
    Simulate(1);
    const Vector3 before = body->AverageVelocity();
    body->AddForce({0, 0, 2}, engine::ForceMode::Impulse);
    // No step runs in between, so the change is immediate. An impulse of 2 changes the velocity by
    // 2, as for a body of unit mass.
    EXPECT_NEAR(body->AverageVelocity().z - before.z, 2, 1e-4f);
}

// Bodies at four pressures, each on its own long straight road, pushed forward the way the game
// pushes (factor = pressure from 1.3 up, else 1; times 0.9) for 20 s.
class ClothActorRolling : public testsupport::SoftBodyScene {};

TEST_F(ClothActorRolling, FullPressureNeverTunnelsAndSpeedsAreOrderedByPressure) {
    const float pressures[] = {7, 3, 1, 0};
    ClothActor* bodies[4];
    for (int i = 0; i < 4; ++i) {
        const Vector3 at{6.0f * static_cast<float>(i), 0, 0};
        auto* road = AddRoad(400);
        // Starts the road 2 units behind the body, so it does not begin right at an edge. Lanes 6
        // units apart keep the bodies from meeting.
        road->Owner().SetPosition(at + Vector3(0, 0, -2));
        SoftBodySolver* solver = nullptr;
        bodies[i] = AddBody(solver, at);
        bodies[i]->SetPressure(pressures[i]);
    }
    Simulate(1);  // settle into shape
    float deepest = 1e9f, lowestCentre = 1e9f;
    float startZ[4];
    const auto push = [&] {
        for (int i = 0; i < 4; ++i) {
            const float p = bodies[i]->Pressure();
            // The accelerations are 6.3, 2.7, 0.9 and 0.9. The last two bodies get the same push,
            // so the difference in their speeds has to come from their shape.
            const float factor = p >= 1.3f ? p : 1;
            bodies[i]->AddForce({0, 0, factor * 0.9f}, engine::ForceMode::Acceleration);
        }
        // The road checks follow the body at pressure 7, which gets the strongest push.
        const BodyShape full = BodyShape::Of(*bodies[0]);
        deepest = std::min(deepest, full.lowest);
        lowestCentre = std::min(lowestCentre, bodies[0]->CenterOfMass().y);
    };
    // The first 18 s are a run-up; speed is the average over the last 2 s, with the push still on.
    Simulate(18, push);
    for (int i = 0; i < 4; ++i)
        startZ[i] = bodies[i]->CenterOfMass().z;
    Simulate(2, push);
    float speed[4];
    for (int i = 0; i < 4; ++i)
        speed[i] = (bodies[i]->CenterOfMass().z - startZ[i]) / 2;

    EXPECT_GT(deepest, -kRoadTolerance) << "a particle went through the road";
    // The centre must stay above 0.25 m, which also catches a body that sinks as a whole.
    EXPECT_GT(lowestCentre, 0.5f * kBodyRadius);
    EXPECT_GT(speed[0], speed[1]);
    EXPECT_GT(speed[1], speed[2]);
    EXPECT_GT(speed[2], speed[3]);
    EXPECT_GT(speed[3], 0) << "a deflated body still creeps forward";
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(BodyShape::Of(*bodies[i]).finite) << "pressure " << pressures[i];
}

}  // namespace

// The player's body as the game builds it (a body template under a soft-body solver) on a road
// laid the way the level loader lays it, through whole engine frames: the physics step moves the
// particles and LateUpdate writes the render mesh the renderer draws. Measured on that mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/softbody/ClothActor.h"
#include "engine/physics/softbody/SoftBodyCollider.h"
#include "engine/physics/softbody/SoftBodySolver.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/BodyTemplates.h"
#include "game/level/Level.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;

constexpr float kRadius = 0.5f;  // the pink template's

class BodyPressureTest : public testsupport::EngineFixture {
protected:
    engine::SceneObject* object = nullptr;
    engine::ClothActor* body = nullptr;

    void SetUp() override {
        engine::RoadPiece piece;
        piece.length = 40;
        auto* road = scene.CreateObject("Road");
        road->SetPosition({0, 0, -20});
        road->AddComponent<engine::MeshCollider>()->SetMesh(engine::MeshFactory::Road(piece));
        road->AddComponent<engine::SoftBodyCollider>()->thickness =
            game::Level::ROAD_COLLIDER_THICKNESS;
        auto* solver = scene.CreateObject("PlayerSolver");
        solver->AddComponent<engine::SoftBodySolver>();
        object =
            scene.Instantiate(game::BodyTemplates::Make("BodyPink", {1, 0.45f, 0.62f, 1}, kRadius),
                              solver, {0, kRadius + 0.05f, 0}, {1, 0, 0, 0});
        body = object->GetComponent<engine::ClothActor>();
        body->SetCollisionMaterial({0.6f, 0, 0.1f});  // the game's from pressure 1.3 up
        engine.Module<engine::PhysicsWorld>();
    }

    const engine::Mesh& RenderMesh() const {
        return *object->GetComponent<engine::MeshRenderer>()->GetMesh();
    }
    std::vector<Vector3> WorldVertices() const {
        std::vector<Vector3> out;
        for (const Vector3& p : RenderMesh().positions)
            out.push_back(object->TransformPoint(p));
        return out;
    }

    // A triangle is inverted when its front side faces the inside of the body: the point a
    // millimetre out along its normal from its centroid is not outside the closed render mesh
    // (generalised winding number at least one half in magnitude). A fold, a crease pressed
    // through the opposite skin, or a region that passed through another all count; a sound
    // dimple does not (the centroid-direction test would count that, and miss a fold that lies
    // flat).
    int InvertedTriangles() const {
        const std::vector<Vector3> x = WorldVertices();
        const std::vector<uint32_t>& t = RenderMesh().indices;
        int inverted = 0;
        for (size_t k = 0; k + 2 < t.size(); k += 3) {
            const Vector3 a = x[t[k]], b = x[t[k + 1]], c = x[t[k + 2]];
            const Vector3 n = glm::cross(b - a, c - a);
            const float len = glm::length(n);
            if (len < 1e-12f) continue;
            const Vector3 probe = (a + b + c) / 3.0f + n / len * 1e-3f;
            double solid = 0;  // Van Oosterom and Strackee's solid angle of each triangle
            for (size_t j = 0; j + 2 < t.size(); j += 3) {
                const Vector3 p = x[t[j]] - probe, q = x[t[j + 1]] - probe, r = x[t[j + 2]] - probe;
                const double lp = glm::length(p), lq = glm::length(q), lr = glm::length(r);
                const double num = glm::dot(p, glm::cross(q, r));
                const double den =
                    lp * lq * lr + glm::dot(p, q) * lr + glm::dot(q, r) * lp + glm::dot(r, p) * lq;
                solid += 2 * std::atan2(num, den);
            }
            if (std::abs(solid / (4 * 3.14159265358979)) >= 0.5) ++inverted;
        }
        return inverted;
    }

    struct Extent {
        float width = 0, height = 0, lowest = 0;
    };
    Extent Measure() const {
        Vector3 lo(1e9f), hi(-1e9f);
        for (const Vector3& p : WorldVertices()) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        return {std::max(hi.x - lo.x, hi.z - lo.z), hi.y - lo.y, lo.y};
    }

    /// The particles' mean speed over the next tenth of a second (five physics steps), m/s.
    float MeanSpeed() {
        double path = 0;
        for (int frame = 0; frame < 6; ++frame) {
            const std::vector<Vector3> before(body->Positions().begin(), body->Positions().end());
            StepFrames(1);
            for (size_t i = 0; i < before.size(); ++i)
                path += glm::distance(before[i], body->Positions()[i]);
        }
        return static_cast<float>(path / body->Positions().size() / (6 * testsupport::kFrame));
    }
};

// Three seconds of no pressure flatten the body into a puddle whose skin nowhere folds over or
// through itself, with smooth shading: every render vertex has the one normal of its particle.
TEST_F(BodyPressureTest, NoPressureForThreeSecondsLeavesASmoothPuddleWithNoInvertedTriangle) {
    StepSeconds(2);
    ASSERT_EQ(InvertedTriangles(), 0) << "a round body has none";
    body->SetPressure(0);
    StepSeconds(3);
    const Extent flat = Measure();
    EXPECT_EQ(InvertedTriangles(), 0);
    EXPECT_GE(flat.width, 2.5f * flat.height) << flat.width << " x " << flat.height;
    const engine::Mesh& mesh = RenderMesh();
    EXPECT_EQ(mesh.positions.size(), body->Positions().size()) << "no split (faceted) vertices";
}

// Set down on a flat road at rest pressure, a body settles within two seconds: its particles
// neither tremble nor creep.
TEST_F(BodyPressureTest, AtRestPressureABodySetDownComesToRestWithinTwoSeconds) {
    StepSeconds(2);
    EXPECT_LT(MeanSpeed(), 0.01f);
}

// Filling up from the puddle rounds the body out on the road: its lowest point rises by no more
// than a few centimetres above where the puddle lay.
TEST_F(BodyPressureTest, ReinflatingFromThePuddleRoundsItOutWithoutLiftingItOffTheRoad) {
    StepSeconds(2);
    const float restHeight = Measure().height;
    body->SetPressure(0);
    StepSeconds(3);
    const float puddleLowest = Measure().lowest;
    body->SetPressure(3);
    float highestLowest = puddleLowest;
    for (int frame = 0; frame < 120; ++frame) {
        StepFrames(1);
        highestLowest = std::max(highestLowest, Measure().lowest);
    }
    EXPECT_LE(highestLowest - puddleLowest, 0.03f);
    EXPECT_GE(Measure().height, 0.9f * restHeight) << "round again";
}

// A hop in play (pushed forward as the game pushes at rest pressure) lands with a visible squash
// and springs back.
TEST_F(BodyPressureTest, AHopLandsWithAVisibleSquashAndSpringsBack) {
    StepSeconds(2);
    const float restHeight = Measure().height;
    body->AddForce({0, 3, 0}, engine::ForceMode::Impulse);
    float lowest = 1e9f;
    int lowestFrame = 0;
    std::vector<float> heights;
    for (int frame = 0; frame < 90; ++frame) {
        body->AddForce({0, 0, 2.7f}, engine::ForceMode::Acceleration);
        StepFrames(1);
        heights.push_back(Measure().height);
        if (Measure().lowest < 0.1f && heights.back() < lowest) {
            lowest = heights.back();
            lowestFrame = frame;
        }
    }
    EXPECT_LE(lowest, 0.85f * restHeight) << "squashed on landing";
    const float after = *std::max_element(heights.begin() + lowestFrame, heights.end());
    EXPECT_GE(after, lowest + 0.1f * restHeight) << "and sprang back";
}

// Driven into a wall, the body squashes against it; let go, it settles without trembling.
TEST_F(BodyPressureTest, AgainstAWallTheBodySquashesAndOnceLetGoSettles) {
    auto* wall = scene.CreateObject("Wall");
    wall->SetPosition({0, 0.6f, 2.5f});
    wall->AddComponent<engine::BoxCollider>()->SetSize({3, 1.2f, 0.4f});
    wall->AddComponent<engine::SoftBodyCollider>()->thickness =
        game::Level::ROAD_COLLIDER_THICKNESS;
    StepSeconds(1);
    const auto depth = [&] {
        float lo = 1e9f, hi = -1e9f;
        for (const Vector3& p : WorldVertices()) {
            lo = std::min(lo, p.z);
            hi = std::max(hi, p.z);
        }
        return hi - lo;
    };
    const float round = depth();
    float thinnest = round;
    for (int frame = 0; frame < 150; ++frame) {
        body->AddForce({0, 0, 8}, engine::ForceMode::Acceleration);
        StepFrames(1);
        thinnest = std::min(thinnest, depth());
    }
    EXPECT_LE(thinnest, 0.8f * round) << "squashed against the wall";
    StepSeconds(2.5);
    EXPECT_LT(MeanSpeed(), 0.01f);
}

}  // namespace

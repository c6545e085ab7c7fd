// A soft-body test scene: a static road (a MeshCollider that particles collide with) and one
// 642-particle body of radius 0.5 under a solver, stepped at the fixed time step.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/softbody/ClothActor.h"
#include "engine/physics/softbody/SoftBodyCollider.h"
#include "engine/physics/softbody/SoftBodySolver.h"
#include "engine/physics/softbody/SoftBodyWorld.h"
#include "engine/render/MeshFactory.h"
#include "tests/support/EngineFixture.h"

namespace testsupport {

constexpr float kBodyRadius = 0.5f;
constexpr float kStep = 0.02f;  // s, the fixed time step

class SoftBodyScene : public EngineFixture {
protected:
    /// A straight road of `length` m along +Z from z = 0, surface at y = 0.
    engine::SoftBodyCollider* AddRoad(float length = 40) {
        engine::RoadPiece piece;
        piece.length = length;
        auto* road = scene.CreateObject("Road");
        road->SetPosition({0, 0, -2});
        auto* collider = road->AddComponent<engine::MeshCollider>();
        collider->SetMesh(engine::MeshFactory::Road(piece));
        return road->AddComponent<engine::SoftBodyCollider>();
    }

    /// A solver object and a body under it resting (centre at radius + a little) above `at`.
    engine::ClothActor* AddBody(engine::SoftBodySolver*& solver,
                                const engine::Vector3& at = {0, 0, 0}) {
        auto* root = scene.CreateObject("Solver");
        solver = root->AddComponent<engine::SoftBodySolver>();
        auto* object = scene.CreateObject("Body", root);
        object->SetActive(false);  // fill the fields before Awake
        auto* actor = object->AddComponent<engine::ClothActor>();
        actor->sourceMesh = engine::MeshFactory::Icosphere(kBodyRadius, 3);
        object->SetPosition(at + engine::Vector3(0, kBodyRadius + 0.05f, 0));
        object->SetActive(true);
        return actor;
    }

    /// Steps the soft-body world directly, `seconds` of fixed steps; `each` runs before a step.
    template <class F>
    void Simulate(float seconds, F&& each) {
        const int steps = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < steps; ++i) {
            each();
            engine.Module<engine::SoftBodyWorld>().Step(kStep);
        }
    }
    void Simulate(float seconds) {
        Simulate(seconds, [] {});
    }
};

/// Shape figures of a body.
struct BodyShape {
    float volume = 0, height = 0, width = 0, lowest = 0;
    float roundness = 0;  // spread of the particles' distances from the centre / their mean
    bool finite = true;

    static BodyShape Of(const engine::ClothActor& actor) {
        BodyShape s;
        const auto b = actor.WorldBounds();
        s.volume = actor.Volume();
        s.height = b.max.y - b.min.y;
        s.width = std::max(b.max.x - b.min.x, b.max.z - b.min.z);
        s.lowest = b.min.y;
        const engine::Vector3 c = actor.CenterOfMass();
        double sum = 0, sum2 = 0;
        for (const auto& p : actor.Positions()) {
            s.finite = s.finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
            const double d = glm::distance(p, c);
            sum += d;
            sum2 += d * d;
        }
        const double n = static_cast<double>(actor.Positions().size());
        const double mean = sum / n;
        s.roundness = static_cast<float>(std::sqrt(std::max(0.0, sum2 / n - mean * mean)) / mean);
        return s;
    }
};

}  // namespace testsupport

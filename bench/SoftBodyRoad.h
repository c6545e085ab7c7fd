// SoftBodyRoad: the soft-body benchmarks' scene: one 642-particle body (an icosphere of radius
// 0.5 m, subdivided 3 times) at rest pressure on a long triangle-mesh road, pushed forward as the
// player's control pushes it at pressure 3, stepped at the 0.02 s fixed step.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/softbody/ClothActor.h"
#include "engine/physics/softbody/SoftBodyCollider.h"
#include "engine/physics/softbody/SoftBodySolver.h"
#include "engine/physics/softbody/SoftBodyWorld.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"

namespace bench {

struct SoftBodyRoad {
    static constexpr float kStep = 0.02f;         // s
    static constexpr float kPush = 2.7f;          // m/s² forward, pressure 3's push
    static constexpr float kRoadLength = 3000;    // m
    static constexpr float kRadius = 0.5f;        // m
    static constexpr int kSubdivisions = 3;       // 642 vertices
    static constexpr float kStartHeight = 0.55f;  // m, centre above the road
    static constexpr float kRoadStart = -2;       // m along z

    engine::Engine engine;
    engine::SoftBodySolver* solver = nullptr;
    engine::ClothActor* body = nullptr;

    /// The road's triangle mesh (road piece of kRoadLength, local frame).
    static std::shared_ptr<engine::Mesh> RoadMesh() {
        engine::RoadPiece piece;
        piece.length = kRoadLength;
        return engine::MeshFactory::Road(piece);
    }

    SoftBodyRoad() {
        engine::Scene& scene = engine.GetScene();
        const auto mesh = RoadMesh();
        auto* road = scene.CreateObject("Road");
        road->SetPosition({0, 0, kRoadStart});
        road->AddComponent<engine::MeshCollider>()->SetMesh(mesh);
        road->AddComponent<engine::SoftBodyCollider>();
        auto* root = scene.CreateObject("Solver");
        solver = root->AddComponent<engine::SoftBodySolver>();
        auto* object = scene.CreateObject("Body", root);
        object->SetActive(false);
        body = object->AddComponent<engine::ClothActor>();
        body->sourceMesh = engine::MeshFactory::Icosphere(kRadius, kSubdivisions);
        object->SetPosition({0, kStartHeight, 0});
        object->SetActive(true);
    }

    void Step() {
        body->AddForce({0, 0, kPush}, engine::ForceMode::Acceleration);
        engine.Module<engine::SoftBodyWorld>().Step(kStep);
    }
};

}  // namespace bench

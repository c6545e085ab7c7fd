// A headless engine with the rigid world and builders for the bodies the physics tests use.
#pragma once

#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "tests/support/EngineFixture.h"

namespace testsupport {

class PhysicsScene : public EngineFixture {
protected:
    engine::PhysicsWorld& world = engine.Module<engine::PhysicsWorld>();
    static constexpr float kStep = 0.02f;

    /// A static box whose top face is at y = 0 (10 x 1 x 10).
    engine::SceneObject* Ground(const std::string& name = "Ground") {
        engine::SceneObject* o = scene.CreateObject(name);
        o->SetPosition({0, -0.5f, 0});
        o->AddComponent<engine::BoxCollider>()->SetSize({10, 1, 10});
        return o;
    }
    /// A dynamic sphere of radius 0.5.
    engine::SceneObject* Ball(const engine::Vector3& at, float mass = 1,
                              const std::string& name = "Ball") {
        engine::SceneObject* o = scene.CreateObject(name);
        o->SetPosition(at);
        o->AddComponent<engine::SphereCollider>();
        o->AddComponent<engine::RigidBody>()->SetMass(mass);
        return o;
    }
};

}  // namespace testsupport

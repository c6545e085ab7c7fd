/*
 * Makes prefabs whose build function puts a whole body together on the root object it is given.
 * What the copies share is created once in Make and captured by the lambda, while the mesh is
 * created inside the lambda, so each copy has its own. That one mesh then serves two components:
 * the renderer draws it and the cloth takes it as its source.
 */
#include "game/level/BodyTemplates.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/softbody/ClothActor.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/BodyFace.h"
#include "game/level/BodyPattern.h"

namespace game {

std::vector<engine::Prefab> BodyTemplates::All() {
    return {
        Make("BodyPink", {1.0f, 0.45f, 0.62f, 1}, 0.5f),
        Make("BodyMint", {0.35f, 0.9f, 0.7f, 1}, 0.45f),
        Make("BodySun", {1.0f, 0.8f, 0.25f, 1}, 0.55f),
        Make("BodySky", {0.4f, 0.65f, 1.0f, 1}, 0.5f),
    };
}

std::shared_ptr<const engine::AnimationClip> BodyTemplates::RideClip() {
    auto clip = std::make_shared<engine::AnimationClip>("Ride");
    clip->AddKey(0, {0, 0, 0});
    clip->AddKey(0.6f, {0, 2, 0});
    // The key spacing sets the pace: from 0.6 s to 1.8 s the body goes 6 forward, 5 per second on
    // average, and from 1.8 s to 4 s another 24, about 11 per second.
    clip->AddKey(1.8f, {0, 4, 6});
    clip->AddKey(4.0f, {0, 6, 30});
    return clip;
}

engine::Prefab BodyTemplates::Make(std::string name, const engine::Color& color, float radius) {
    // Shared by every copy of this template: the material, the ride clip and the eyes' images
    // never change.
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Lit, name);
    material->SetColor("_BaseColor", color);
    std::shared_ptr<const engine::AnimationClip> ride = RideClip();
    // The name may be moved only here, once the material above has been made with it.
    return {std::move(name), [material, ride, radius, color, open = BodyFace::EyesTexture(false),
                              shut = BodyFace::EyesTexture(true)](engine::SceneObject& root) {
                auto* renderer = root.AddComponent<engine::MeshRenderer>();
                auto mesh = engine::MeshFactory::Icosphere(radius, SUBDIVISIONS);
                mesh->dynamic = true;
                // Paint takes each vertex's direction from the mesh's origin, so it needs the
                // sphere as the factory made it.
                BodyPattern::Paint(*mesh, color);
                renderer->SetMesh(mesh);
                renderer->SetSharedMaterial(material);

                auto* cloth = root.AddComponent<engine::ClothActor>();
                cloth->sourceMesh = mesh;
                cloth->SetPressure(REST_PRESSURE);

                auto* capsule = root.AddComponent<engine::CapsuleCollider>();
                capsule->SetSize(radius, radius * 2);
                auto* body = root.AddComponent<engine::RigidBody>();
                body->SetKinematic(true);

                auto* animator = root.AddComponent<engine::Animator>();
                animator->AddState("Idle", nullptr);
                animator->AddState("Ride", ride);
                animator->AddTransition("Ride", "Ride");

                BodyFace::AddTo(root, open, shut);
            }};
}

}  // namespace game

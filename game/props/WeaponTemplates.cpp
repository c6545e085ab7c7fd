/*
 * Builds the cannon, bullet and belt cell prefabs in code. Each function makes its materials up
 * front and returns a name with a builder lambda that captures them, so objects built from one
 * prefab share them. The lambda then adds the children, colliders, bodies and game components to
 * the root it is given. The name constants link the parts: the cannon stores the hero bullet's
 * name, and PoolTemplates files that bullet under the same name.
 */
#include "game/props/WeaponTemplates.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "game/props/Aiming.h"
#include "game/props/Bullet.h"
#include "game/props/BulletCellFactory.h"
#include "game/props/Cannon.h"

namespace game {
namespace {

using engine::Color;
using engine::SceneObject;

const Color kGunmetal{0.22f, 0.25f, 0.32f, 1};
const Color kBrass{1.0f, 0.78f, 0.25f, 1};
const Color kAim{1.0f, 0.28f, 0.38f, 1};    // the targets' accent: the guide leads to them
const Color kSight{0.12f, 0.14f, 0.3f, 1};  // dark, so the sight reads on the red and white

}  // namespace

engine::Vector3 WeaponTemplates::BeltAnchor() {
    // This point is about 0.126 from the cannon's origin, just inside the mount's sphere of radius
    // 0.13, so the belt comes out of the mount's surface. Keep the two in step when resizing
    // either.
    return {-0.12f, 0.0f, -0.04f};  // the left flank, the side the camera sees
}

engine::Prefab WeaponTemplates::Cannon() {
    auto metal = engine::Material::Lit(kGunmetal, "CannonMetal");
    auto brass = engine::Material::Lit(kBrass, "CannonBrass");
    return {
        "Cannon", [metal, brass](SceneObject& root) {
            auto* body = root.AddComponent<engine::RigidBody>();
            // Kinematic and without gravity, so forces and the weight of the belt do not move the
            // cannon; it goes where its transform is put.
            body->SetKinematic(true);
            body->SetUseGravity(false);
            SceneObject* mount = root.CreateChild("CannonMount");
            engine::MeshRenderer::Add(*mount, engine::MeshFactory::Sphere(0.13f, 16, 10), metal);
            SceneObject* barrel = root.CreateChild("CannonBarrel");
            barrel->SetLocalPosition({0, 0.06f, 0});
            // The barrel's tube lies along its local +Z, muzzle forward.
            SceneObject* tube = barrel->CreateChild("CannonTube");
            tube->SetLocalPosition({0, 0, 0.2f});
            // The quarter turn about X lays the cylinder's Y axis along the barrel's Z. A tube
            // 0.42 long centred at 0.2 ends near 0.41, so the ring at 0.4 circles its mouth and
            // the head at 0.5 lies just beyond.
            tube->SetLocalEulerAngles({90, 0, 0});
            engine::MeshRenderer::Add(*tube, engine::MeshFactory::Cylinder(0.075f, 0.42f, 16),
                                      metal);
            SceneObject* ring = barrel->CreateChild("CannonRing");
            ring->SetLocalPosition({0, 0, 0.4f});
            ring->SetLocalEulerAngles({90, 0, 0});
            engine::MeshRenderer::Add(*ring, engine::MeshFactory::Cylinder(0.095f, 0.06f, 16),
                                      brass);
            SceneObject* head = barrel->CreateChild("CannonHead");
            head->SetLocalPosition({0, 0, 0.5f});

            SceneObject* aimingObject = root.CreateChild("Aiming");
            auto* guide = aimingObject->AddComponent<engine::DiscShape>();
            guide->color = {kAim.r, kAim.g, kAim.b, 0.35f};
            SceneObject* crosshair = aimingObject->CreateChild("Crosshair");
            auto* sight = crosshair->AddComponent<engine::DiscShape>();
            sight->radius = 0.62f;
            sight->thickness = 0.07f;
            sight->color = kSight;
            // Ring and dot sort above the guide disc, which keeps its default order, so the
            // translucent guide does not cover the sight.
            sight->sortingOrder = 1;
            auto* dot = crosshair->CreateChild("CrosshairDot")->AddComponent<engine::DiscShape>();
            dot->radius = 0.07f;
            dot->color = kSight;
            dot->sortingOrder = 1;
            auto* aiming = aimingObject->AddComponent<Aiming>();
            aiming->SetGuideLine(guide);
            aiming->SetCrosshair(crosshair);

            // Inside this class the plain name Cannon means the static function above, so the
            // component type needs its full qualification. The same holds for Bullet below.
            auto* cannon = root.AddComponent<::game::Cannon>();
            cannon->SetBody(barrel);
            // Its local position under the barrel, (0, 0, 0.5), is what Weapon's WakeUp records
            // and Stop restores.
            cannon->SetHead(head);
            cannon->SetStretchWrap(tube);
            cannon->SetAiming(aiming);
            cannon->SetBulletName(HERO_BULLET);
            cannon->SetFireEffectName(FIRE_EFFECT);
        }};
}

engine::Prefab WeaponTemplates::Bullet(const char* name, bool hero) {
    auto material = engine::Material::Lit(hero ? kBrass : Color{0.4f, 0.4f, 0.45f, 1}, name);
    // The mesh and the collider below take the same radius, so a bullet hits where it is seen to
    // touch.
    auto mesh = engine::MeshFactory::Sphere(::game::Bullet::RADIUS, 12, 8);
    return {name, [material, mesh, hero](SceneObject& root) {
                engine::MeshRenderer::Add(root, mesh, material);
                root.AddComponent<engine::SphereCollider>()->SetRadius(::game::Bullet::RADIUS);
                auto* body = root.AddComponent<engine::RigidBody>();
                body->SetMass(0.2f);
                // Without gravity a shot keeps a straight line instead of dropping on its way.
                body->SetUseGravity(false);
                root.AddComponent<::game::Bullet>()->SetType(hero ? CharacterType::Hero
                                                                  : CharacterType::Enemy);
            }};
}

engine::Prefab WeaponTemplates::BulletCell() {
    auto brass = engine::Material::Lit(kBrass, "BulletCellBrass");
    auto metal = engine::Material::Lit(kGunmetal, "BulletCellLink");
    // Shared by every cell, so the belt's cells draw together.
    auto shellMesh = engine::MeshFactory::Capsule(0.05f, 0.2f, 10);
    // The link is as long as the cell spacing, so cells set that far apart along Y show their
    // links end to end as one strap.
    auto linkMesh = engine::MeshFactory::Box({0.05f, BulletCellFactory::CELL_SPACING, 0.05f});
    return {BulletCellFactory::CELL_NAME, [brass, metal, shellMesh, linkMesh](SceneObject& root) {
                // A small ball of contact, so the belt drapes over the body's proxy instead of
                // sinking into it.
                auto* contact = root.AddComponent<engine::SphereCollider>();
                // This matches the shell's radius, not its length: the ends of the cartridge reach
                // past the contact ball and touch nothing. The low friction lets the belt slide.
                contact->SetRadius(0.05f);
                contact->SetFriction(0.1f);
                // A cartridge lying across the belt, on a dark link.
                SceneObject* shell = root.CreateChild("Shell");
                // Turns the capsule's long axis from Y to X, across the link, which runs along Y.
                shell->SetLocalEulerAngles({0, 0, 90});
                engine::MeshRenderer::Add(*shell, shellMesh, brass);
                SceneObject* link = root.CreateChild("Link");
                engine::MeshRenderer::Add(*link, linkMesh, metal);
            }};
}

std::vector<ObjectPoolTemplate> WeaponTemplates::PoolTemplates() {
    // Each key repeats the name its prefab is built with. A weapon asks for its projectile by this
    // key, so a renamed bullet must change here and in the cannon together, which the shared
    // constants ensure.
    return {{HERO_BULLET, Bullet(HERO_BULLET, true), 6},
            {ENEMY_BULLET, Bullet(ENEMY_BULLET, false), 1},
            {BulletCellFactory::CELL_NAME, BulletCell(), 12}};
}

}  // namespace game

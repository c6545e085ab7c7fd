// SoftBodySolver: the XPBD particle solver that simulates the cloth actors under it (its object
// and descendants). Each physics step it runs `substeps` small substeps with one constraint
// iteration each: predict positions under gravity and forces, solve edge distance, bending and
// volume (pressure) constraints with compliance, collide particles with every SoftBodyCollider's
// collider (found through Bullet's broadphase; meshes through their triangle BVH; dynamic rigid
// bodies pushed back by impulses), apply friction and damping. After the step it raises
// OnCollision with the step's contacts. Data in flat arrays; no allocation per step.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

class ClothActor;
class SoftBodyCollider;

struct SoftBodyContact {
    int actor = 0;           // index of the cloth actor in the solver
    int particle = 0;        // particle index within the actor
    int colliderIndex = -1;  // the collider touched: ColliderAt(colliderIndex)
    float distance = 0;      // surface distance (negative: penetration), world units
    Vector3 point, normal;   // on the collider's surface; normal away from it
};

class SoftBodySolver : public Component {
public:
    /// World gravity for the particles; takes effect at the next ApplyGravity / UpdateParameters.
    Vector3 gravity{0, -9.81f, 0};
    void UpdateParameters();
    /// Substeps of a 0.02 s step; a shorter step (slow motion) takes proportionally fewer, at
    /// least one, so the substeps keep their length and the body its stiffness.
    int substeps = 4;
    float damping = 0.02f;  // fraction of velocity lost per second

    /// Raised after each step with its contacts (valid only during the call).
    Event<SoftBodySolver&, std::span<const SoftBodyContact>> OnCollision;
    /// The collider of a contact's colliderIndex, or null when it is gone.
    SoftBodyCollider* ColliderAt(int colliderIndex) const;
    /// The last step's contacts (empty while disabled); kept until the next step.
    std::span<const SoftBodyContact> Contacts() const { return contacts_; }
    /// The actor a contact's `actor` index names, or null once it has left the solver.
    ClothActor* ContactActor(int actor) const;

    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;

    // Registration (actors and colliders call these).
    void AddActor(ClothActor* actor);
    void RemoveActor(ClothActor* actor);

private:
    std::vector<ClothActor*> actors_;
    std::vector<SoftBodyContact> contacts_;
    std::vector<ClothActor*> contactActors_;  // actors_ as the last step saw them
    Vector3 appliedGravity_{0, -9.81f, 0};
};

}  // namespace engine

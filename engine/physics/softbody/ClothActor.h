// ClothActor: a closed pressure cloth simulated by the SoftBodySolver above it. Built at Awake
// from a closed mesh (shared vertices): one particle per vertex, distance constraints on the
// edges, bending constraints across them and one volume constraint whose target follows the
// pressure (0 .. 7, 3 at rest: rest volume at 3). The render mesh (the MeshRenderer's mesh on
// the same object) follows the particles, its normals recomputed for the frames that draw it. A
// proxy collider on layer "PlayerBody" follows the body so rigid props and triggers see it.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/softbody/CollisionMaterial.h"

namespace engine {

class Mesh;
class RigidBody;
class SceneObject;
class SoftBodySolver;
class SphereCollider;
struct Bounds;
struct ClothState;

class ClothActor : public Component {
public:
    ClothActor();
    ~ClothActor() override;

    /// The closed mesh to build from (before Awake); defaults to the MeshRenderer's mesh.
    std::shared_ptr<Mesh> sourceMesh;
    float mass = 1;               // kilograms, spread over the particles
    float stretchCompliance = 0;  // XPBD compliance of edges (0: stiff)
    float bendCompliance = 0.01f;
    float volumeCompliance = 0;

    float Pressure() const { return pressure_; }
    void SetPressure(float pressure);
    const CollisionMaterial& GetCollisionMaterial() const { return material_; }
    void SetCollisionMaterial(const CollisionMaterial& m) { material_ = m; }

    /// Adds `force` to every particle: Acceleration (per second, mass ignored) or Impulse
    /// (velocity change, at once); other modes map to these.
    void AddForce(const Vector3& force, ForceMode mode);

    // Measurements (world space).
    float Volume() const;
    float RestVolume() const;
    Bounds WorldBounds() const;
    Vector3 CenterOfMass() const;
    Vector3 AverageVelocity() const;
    std::span<const Vector3> Positions() const;

    SoftBodySolver* Solver() const;
    /// The proxy collider that stands for the body in the rigid world and in its contacts
    /// (child "BodyProxy" on layer "PlayerBody"); null before Awake or once it is gone.
    SphereCollider* ProxyCollider() const { return proxyCollider_.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;  // writes the render mesh

    /// Volume target as a fraction of the rest volume for a pressure (1 at 3).
    static float VolumeFactor(float pressure);

    // For the solver: the simulation data (empty before Awake) and the per-step follow-up
    // (object and proxy to the centre of mass, `centre`: the mean of the particles it found).
    ClothState& State() { return *state_; }
    void AfterStep(const Vector3& centre);

private:
    void Build();

    float pressure_ = 3;
    CollisionMaterial material_;
    std::unique_ptr<ClothState> state_;
    std::shared_ptr<Mesh> renderMesh_;  // the mesh the particles are written into
    SoftBodySolver* solver_ = nullptr;  // registered with while enabled
    Ref<SceneObject> proxy_;
    Ref<SphereCollider> proxyCollider_;
};

}  // namespace engine

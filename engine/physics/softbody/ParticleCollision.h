// Particle collision pass of the soft-body solver (engine-internal): candidates from the
// collision world once per step, then per substep each particle is projected out of the
// candidates' thickened surfaces (boxes, spheres, capsules analytically; mesh triangles one-sided,
// with the substep's sweep so that a fast particle cannot pass through a face).
#pragma once

#include "engine/physics/softbody/ClothState.h"
#include "engine/physics/softbody/SoftBodyWorldImpl.h"

namespace engine {

/// Collects the colliders and mesh triangles near the actor's particles for a step of `dt` s.
void GatherCandidates(ClothState& s, SoftBodyWorld::Impl& world, float dt);

/// Projects every particle out of the candidates; fills touching/touchNormal/touchPush for the
/// substep, keeps the deepest contact of the step and gathers pushes on dynamic bodies.
void CollideParticles(ClothState& s, float substepDt);

}  // namespace engine

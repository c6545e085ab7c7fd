// VolumeGradient: a cloth's volume and its gradient, from its positions padded to 16 bytes
// (engine-internal, for SoftBodySolver's volume constraint).
#pragma once

#include "engine/physics/softbody/ClothState.h"

namespace engine {

/// Fills `s.gradient` with 6 times the volume's gradient per particle (the sum of the cross
/// products of the opposite corners of its faces: the area-weighted vertex normal, doubled)
/// from `s.padded` about `origin`, and returns 6 times the volume. The faces' terms are added
/// face by face, in order (the same sums one face at a time would give).
float VolumeGradient(ClothState& s, const Vector3& origin);

}  // namespace engine

// DistanceConstraints: the XPBD distance constraints of a cloth (edges and bends), solved on its
// positions padded to 16 bytes (engine-internal, for SoftBodySolver).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/softbody/ClothState.h"

namespace engine {

/// The constraints `pairs` (index pairs, rest lengths `rest` times `scale`) on `s.padded`, in
/// order. `alphaShort` applies to a pair closer than its rest length (a slack skin gives way in
/// compression instead of buckling into folds). `free`, `free8` and `free16` flag the blocks of 4,
/// 8 and 16 consecutive constraints that share no particle; `shared`: no particle is pinned.
void SolveDistances(ClothState& s, const std::vector<uint32_t>& pairs,
                    const std::vector<float>& rest, const std::vector<uint8_t>& free,
                    const std::vector<uint8_t>& free8, const std::vector<uint8_t>& free16,
                    float scale, float alpha, float alphaShort, bool shared);

}  // namespace engine

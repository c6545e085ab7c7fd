// EnumerableExtension: picking from sequences.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "engine/core/Random.h"

namespace game {

class EnumerableExtension {
public:
    /// One element of `source` chosen uniformly at random: every element draws a fresh random
    /// 128-bit identifier and the one with the smallest comes first (ordering the elements by
    /// the identifiers without sorting them). Draws exactly source.size() identifiers from
    /// `random`. Throws std::invalid_argument for an empty source.
    template <class T>
    static T PickRandom(engine::Random& random, const std::vector<T>& source) {
        if (source.empty()) throw std::invalid_argument("PickRandom: the source is empty");
        std::size_t best = 0;
        engine::Guid bestId = random.NewGuid();
        for (std::size_t i = 1; i < source.size(); ++i) {
            const engine::Guid id = random.NewGuid();
            if (id < bestId) {
                bestId = id;
                best = i;
            }
        }
        return source[best];
    }
};

}  // namespace game

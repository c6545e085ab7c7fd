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
        return source[PickRandomIndex(random, source.size())];
    }
    /// The index PickRandom picks for a source of `size` elements, drawing the same identifiers
    /// (and copying nothing). Throws std::invalid_argument for a size of 0.
    static std::size_t PickRandomIndex(engine::Random& random, std::size_t size) {
        if (size == 0) throw std::invalid_argument("PickRandom: the source is empty");
        std::size_t best = 0;
        engine::Guid bestId = random.NewGuid();
        for (std::size_t i = 1; i < size; ++i) {
            const engine::Guid id = random.NewGuid();
            if (id < bestId) {
                bestId = id;
                best = i;
            }
        }
        return best;
    }
};

}  // namespace game

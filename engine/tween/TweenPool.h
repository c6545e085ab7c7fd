// TweenPool: the slot storage of the tween engine, a growable array whose elements never move.
//
// Slots live in fixed-size chunks, so growing (a new chunk) keeps every existing slot in place:
// a callback running from a slot stays valid while the callback creates new tweens.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::tween {

template <class T>
class TweenPool {
public:
    static constexpr uint32_t kChunk = 64;  // slots per chunk

    T& operator[](uint32_t i) { return chunks_[i / kChunk][i % kChunk]; }
    const T& operator[](uint32_t i) const { return chunks_[i / kChunk][i % kChunk]; }
    /// Slots allocated (a multiple of kChunk).
    uint32_t Size() const { return static_cast<uint32_t>(chunks_.size()) * kChunk; }
    /// Adds chunks until there are at least `slots` slots.
    void Reserve(uint32_t slots) {
        while (Size() < slots)
            chunks_.push_back(std::make_unique<T[]>(kChunk));
    }

private:
    std::vector<std::unique_ptr<T[]>> chunks_;
};

}  // namespace engine::tween

// IdentityHash: the identity hash code of an object as decimal text, the id under which a
// time-scale group keeps what it drives. A component's is its address; a tween or sequence handle
// (a value naming one pooled tween) hashes its bytes, so the id stays the same after the tween
// dies.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace game {

class IdentityHash {
public:
    static std::string Of(const void* object) {
        return std::to_string(reinterpret_cast<std::uintptr_t>(object));
    }

    template <class Handle>
    static std::string OfHandle(const Handle& handle) {
        static_assert(std::is_trivially_copyable_v<Handle> &&
                      std::has_unique_object_representations_v<Handle>);
        unsigned char bytes[sizeof(Handle)];
        std::memcpy(bytes, &handle, sizeof(Handle));
        std::uint64_t h = 14695981039346656037ull;  // FNV-1a
        for (unsigned char b : bytes)
            h = (h ^ b) * 1099511628211ull;
        return std::to_string(h);
    }
};

}  // namespace game

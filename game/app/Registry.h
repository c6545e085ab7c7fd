// Registry helpers: registries hold non-owning references that read null once their object is
// destroyed; reading an entry that was never set fails with an error naming it.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/Object.h"

namespace game {

template <class T>
T& RequireEntry(const engine::Ref<T>& ref, const char* name) {
    T* p = ref.Get();
    if (!p) throw std::logic_error(std::string(name) + " is not set");
    return *p;
}

}  // namespace game

// TypeNameCache: Util::TypeName of each class asked for, worked out once and kept, so code that
// names what it registers does not demangle and build the text again on every registration.
#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace game {

class TypeNameCache {
public:
    /// Util::TypeName(type). The reference stays valid for the cache's lifetime.
    const std::string& Get(const std::type_info& type);

private:
    std::unordered_map<std::type_index, std::string> names_;
};

}  // namespace game

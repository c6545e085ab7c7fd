/*
 * Looks names up by type and builds the text only on a miss.
 */
#include "game/app/TypeNameCache.h"

#include "game/app/Util.h"

namespace game {

const std::string& TypeNameCache::Get(const std::type_info& type) {
    const auto it = names_.find(type);
    if (it != names_.end()) return it->second;
    // Growing an unordered_map moves no elements, so references returned earlier survive this
    // insertion.
    return names_.emplace(type, Util::TypeName(type)).first->second;
}

}  // namespace game

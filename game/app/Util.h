// Util: small shared helpers for colours, value mapping and class names.
#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/Math.h"

namespace game {

class Util {
public:
    /// `color` with its alpha replaced by `alpha` (0..1).
    static engine::Color GetAlphaZero(engine::Color color, float alpha);

    /// `value` clamped to the source range, then mapped linearly onto the target range. A
    /// reversed source range (fromSource > toSource) clamps between its two ends and maps
    /// fromSource to fromTarget as usual; an empty one (both ends equal) yields fromTarget.
    static float Map(float value, float fromSource, float toSource, float fromTarget,
                     float toTarget);

    /// The demangled class name of `type` without its namespaces ("game::Foo" -> "Foo").
    static std::string TypeName(const std::type_info& type);
};

}  // namespace game

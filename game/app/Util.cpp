#include "game/app/Util.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

namespace game {

engine::Color Util::GetAlphaZero(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

float Util::Map(float value, float fromSource, float toSource, float fromTarget, float toTarget) {
    if (fromSource == toSource) return fromTarget;  // no range to map from: avoid 0/0
    const float clamped =
        std::clamp(value, std::min(fromSource, toSource), std::max(fromSource, toSource));
    return (toTarget - fromTarget) * (clamped - fromSource) / (toSource - fromSource) + fromTarget;
}

std::string Util::TypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Drop the namespaces of the class itself, not those inside template arguments.
    const auto colon = name.rfind("::", name.find('<'));
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace game

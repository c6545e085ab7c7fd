#include "engine/platform/Haptics.h"

namespace engine {

Haptics::~Haptics() = default;

}  // namespace engine

/*
 * Moves the localization document into the registry entry, replacing the previous one.
 */
#include "game/data/Assets.h"

#include <utility>

namespace game {

void Assets::SetLocalization(JSONDataLocalization localization) {
    _localization = std::move(localization);
}

}  // namespace game

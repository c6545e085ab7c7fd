/*
 * Maps a ratio to its name by position, so kNames must follow the enumerator values: 6 gives
 * "_3By4_3", while -1 or 13 gives "None".
 */
#include "game/ui/AspectRatio.h"

#include <array>

namespace game {

const char* AspectRatioName(AspectRatio ratio) {
    static constexpr std::array<const char*, 13> kNames = {
        "None",       "_9By16", "_10By16",  "_3By5",    "_2By3",  "_3By4",   "_3By4_3",
        "_600By1024", "_9By18", "_9By18_5", "_9By18_7", "_9By19", "_9By19_5"};
    const auto i = static_cast<std::int32_t>(ratio);
    return i >= 0 && i < static_cast<std::int32_t>(kNames.size()) ? kNames[i] : "None";
}

}  // namespace game

#include "game/data/Storage.h"

#include <fmt/format.h>

#include "engine/platform/PreferenceStore.h"

namespace game {

std::string Storage::Key(std::string_view key) {
    std::string full;
    full.reserve(PREFIX.size() + 1 + key.size());
    full.append(PREFIX).append(".").append(key);
    return full;
}

void Storage::SetString(engine::PreferenceStore& prefs, std::string_view key,
                        std::string_view data) {
    // The full key is put together on the stack: a save during play does not reach the heap.
    fmt::basic_memory_buffer<char, 64> full;
    full.append(PREFIX);
    full.push_back('.');
    full.append(key);
    prefs.SetString(std::string_view(full.data(), full.size()), data);
}

std::string Storage::GetString(const engine::PreferenceStore& prefs, std::string_view key) {
    return prefs.GetString(Key(key));
}

void Storage::RemoveString(engine::PreferenceStore& prefs, std::string_view key) {
    prefs.DeleteKey(Key(key));
}

}  // namespace game

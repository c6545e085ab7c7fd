// Storage: the game's keys in the preference store. Every key is stored as PREFIX + "." + key, so
// the game's values never mix with another application's. The operations are static and take the
// store they act on (the platform's, App().Platform().Prefs()): nothing is cached between calls.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class PreferenceStore;
}

namespace game {

class Storage {
public:
    /// The application identifier, in reverse-domain form.
    static constexpr std::string_view PREFIX = "com.blobroad.game";

    /// The full preference key of `key`: PREFIX + "." + key.
    static std::string Key(std::string_view key);

    static void SetString(engine::PreferenceStore& prefs, std::string_view key,
                          std::string_view data);
    /// The stored string, or "" when the key is absent.
    static std::string GetString(const engine::PreferenceStore& prefs, std::string_view key);
    static void RemoveString(engine::PreferenceStore& prefs, std::string_view key);
};

}  // namespace game

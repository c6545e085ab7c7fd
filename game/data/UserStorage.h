// UserStorage: where the user record's JSON text lives in the preference store (Storage key
// "user"), and where a stored text that could not be read is kept ("user.corrupt") so that a
// fresh record saved over it loses nothing.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class PreferenceStore;
}

namespace game {

class UserStorage {
public:
    static constexpr std::string_view KEY = "user";
    static constexpr std::string_view BACKUP_KEY = "user.corrupt";

    static void SetString(engine::PreferenceStore& prefs, std::string_view data);
    /// The stored record text, or "" when there is none.
    static std::string GetString(const engine::PreferenceStore& prefs);
    static void RemoveString(engine::PreferenceStore& prefs);

    /// Keeps an unreadable record text under BACKUP_KEY (replacing an earlier one).
    static void SetBackupString(engine::PreferenceStore& prefs, std::string_view data);
};

}  // namespace game

// UserStorage: where the user record's JSON text lives in the preference store (Storage key
// "user"), and where a stored text that was not read exactly as written is kept ("user.corrupt")
// so that the record saved over it loses nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/PreferenceStore.h"

namespace game {

class UserStorage {
public:
    static constexpr std::string_view KEY = "user";
    static constexpr std::string_view BACKUP_KEY = "user.corrupt";

    static void SetString(engine::PreferenceStore& prefs, std::string_view data);
    /// The stored record text, or "" when there is none.
    static std::string GetString(const engine::PreferenceStore& prefs);
    static void RemoveString(engine::PreferenceStore& prefs);
    /// The record's key whatever its type (a row stored as another type still holds the text);
    /// nullopt when there is none.
    static std::optional<engine::PreferenceStore::RawValue> GetRaw(
        const engine::PreferenceStore& prefs);

    /// Keeps a record text not read as written under BACKUP_KEY (replacing an earlier, different
    /// one; the same text is not written again).
    static void SetBackupString(engine::PreferenceStore& prefs, std::string_view data);
    /// The kept text, or "" when there is none.
    static std::string GetBackupString(const engine::PreferenceStore& prefs);
};

}  // namespace game

/*
 * Binds the generic Storage calls to two fixed keys, one for the live record and one for the kept
 * copy of a text.
 */
#include "game/data/UserStorage.h"

#include "game/data/Storage.h"

namespace game {

void UserStorage::SetString(engine::PreferenceStore& prefs, std::string_view data) {
    Storage::SetString(prefs, KEY, data);
}

std::string UserStorage::GetString(const engine::PreferenceStore& prefs) {
    return Storage::GetString(prefs, KEY);
}

void UserStorage::RemoveString(engine::PreferenceStore& prefs) {
    Storage::RemoveString(prefs, KEY);
}

std::optional<engine::PreferenceStore::RawValue> UserStorage::GetRaw(
    const engine::PreferenceStore& prefs) {
    return prefs.Raw(Storage::Key(KEY));
}

void UserStorage::SetBackupString(engine::PreferenceStore& prefs, std::string_view data) {
    // An absent backup also reads as "", so without the HasKey test an empty text would look
    // already kept and never be stored.
    if (prefs.HasKey(Storage::Key(BACKUP_KEY)) && GetBackupString(prefs) == data) return;
    Storage::SetString(prefs, BACKUP_KEY, data);
}

std::string UserStorage::GetBackupString(const engine::PreferenceStore& prefs) {
    return Storage::GetString(prefs, BACKUP_KEY);
}

}  // namespace game

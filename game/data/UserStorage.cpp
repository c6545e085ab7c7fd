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

void UserStorage::SetBackupString(engine::PreferenceStore& prefs, std::string_view data) {
    Storage::SetString(prefs, BACKUP_KEY, data);
}

}  // namespace game

/*
 * Moves the user record between the preference store and the User model. Loading parses the stored
 * text into the model, and saving writes the model back over that text. The load therefore has to
 * come first: it sets aside any text the save would destroy, and a save made before it would
 * replace the stored record with the initial values.
 */
#include "game/data/UserManager.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Messenger.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/runtime/Application.h"
#include "game/app/BaseApplication.h"
#include "game/app/Model.h"
#include "game/data/JSONDataUser.h"
#include "game/data/Storage.h"
#include "game/data/User.h"
#include "game/data/UserStorage.h"
#include "game/flow/GameEvent.h"

namespace game {

void UserManager::Start() {
    LoadDataFromLocalStorage();
    SaveDataToLocalStorage();
}

void UserManager::LoadDataFromLocalStorage() {
    engine::PreferenceStore& prefs = App().Platform().Prefs();
    const std::string key = Storage::Key(UserStorage::KEY);
    const std::string backupKey = Storage::Key(UserStorage::BACKUP_KEY);
    std::string text = UserStorage::GetString(prefs);
    // The save that follows a load writes the record over the stored text: whatever it would
    // lose (a member not read as stored, the text itself) makes the load keep the text first.
    bool keepText = false;
    // Empty text can mean an absent key, a stored empty string or a row of another type; only the
    // last has text to recover, so the type is checked.
    if (text.empty()) {
        // A record stored as another type still holds its text, read like any other.
        if (auto raw = UserStorage::GetRaw(prefs); raw && raw->type != "string") {
            engine::LogWarning(
                "{}: the record is stored as {}, not as a string; its text is kept "
                "under {} and read as the record",
                key, raw->type, backupKey);
            text = std::move(raw->text);
            keepText = true;
        }
    }
    if (!text.empty()) {
        std::string error;
        std::vector<std::string> adjusted;
        if (auto record = JSONDataUser::FromJson(text, key, &error, &adjusted)) {
            if (!adjusted.empty()) {
                // Joins the paths for one log line: "topLevel" and "dailyReward[0].amount" become
                // "topLevel, dailyReward[0].amount".
                std::string members = adjusted.front();
                for (std::size_t i = 1; i < adjusted.size(); ++i)
                    members.append(", ").append(adjusted[i]);
                engine::LogWarning(
                    "{}: members not read as stored: {}; the stored text is kept under {}", key,
                    members, backupKey);
                keepText = true;
            }
            // The model is replaced whole and only after a successful parse, so a failed one
            // cannot leave it half filled.
            App().Model().User().SetData(std::move(*record));
        } else {
            engine::LogError(
                "{}; the text is kept under {} and the game goes on with the initial record", error,
                backupKey);
            keepText = true;
        }
    }
    if (keepText) UserStorage::SetBackupString(prefs, text);
    // Set before the broadcast, so a listener that asks IsLoaded() already gets true.
    _isLoaded = true;
    GetEngine().GetMessenger().Broadcast(GameEvent::UPDATE_LOCAL_STORAGE_USER,
                                         engine::MessengerMode::DontRequireListener);
}

void UserManager::SaveDataToLocalStorage() {
    // Without this, a member that Write does not set this time would linger from the previous
    // save.
    _recordWriter.Clear();
    App().Model().User().Data().Write(_recordWriter);
    UserStorage::SetString(App().Platform().Prefs(), _recordWriter.Text());
}

}  // namespace game

#include "game/data/UserManager.h"

#include <string>
#include <utility>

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
    const std::string text = UserStorage::GetString(prefs);
    if (!text.empty()) {
        std::string error;
        if (auto record = JSONDataUser::FromJson(text, Storage::Key(UserStorage::KEY), &error)) {
            App().Model().User().SetData(std::move(*record));
        } else {
            // The save that follows a load writes the record over this text: keep it first.
            UserStorage::SetBackupString(prefs, text);
            engine::LogError(
                "{}; the text is kept under {} and the game goes on with the initial record", error,
                Storage::Key(UserStorage::BACKUP_KEY));
        }
    }
    _isLoaded = true;
    GetEngine().GetMessenger().Broadcast(GameEvent::UPDATE_LOCAL_STORAGE_USER,
                                         engine::MessengerMode::DontRequireListener);
}

void UserManager::SaveDataToLocalStorage() {
    UserStorage::SetString(App().Platform().Prefs(), App().Model().User().Data().ToJson());
}

}  // namespace game

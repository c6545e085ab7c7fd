/*
 * Loads the player's tag from the user record shortly after start, or creates and saves one when
 * the record has none.
 */
#include "game/services/PlayerTagManager.h"

#include <optional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/data/User.h"
#include "game/data/UserManager.h"

namespace game {

void PlayerTagManager::SetUser(std::string tag) {
    _userTag = std::move(tag);
    App().Model().User().SetTagId(_userTag);
    App().Manager().User().SaveDataToLocalStorage();
}

void PlayerTagManager::Start() {
    StartRoutine(AssignTag());
}

engine::Routine PlayerTagManager::AssignTag() {
    co_await engine::WaitForSeconds{0.1f};
    const std::optional<std::string>& stored = App().Model().User().tagId();
    // An empty stored tag counts as missing, so it is replaced as well.
    if (!stored || stored->empty()) {
        const int n = GetEngine().GetRandom().Range(10000, 99999);
        SetUser("Player" + std::to_string(n));
    } else {
        // Copied to the field directly, since going through SetUser would save an unchanged
        // record.
        _userTag = *stored;
    }
}

}  // namespace game

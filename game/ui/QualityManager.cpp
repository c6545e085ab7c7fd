/*
 * Settles the visual quality in force and announces it. A message about the user record triggers
 * the handler, which checks the stored number, falls back to the static suggestion and hands the
 * result to SetQuality; that writes it back to the record where the two differ. The suggestion has
 * to be set before the message arrives, since the handler reads it then.
 */
#include "game/ui/QualityManager.h"

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/data/User.h"
#include "game/data/UserManager.h"
#include "game/flow/GameEvent.h"

namespace game {

VisualQuality QualityManager::_currentQuality = VisualQuality::None;
VisualQuality QualityManager::_predefinedQuality = VisualQuality::High;
engine::Ref<QualityManager> QualityManager::_instance;

void QualityManager::ResetQualityState() {
    _currentQuality = VisualQuality::None;
    _predefinedQuality = VisualQuality::High;
}

void QualityManager::Awake() {
    _instance = this;
    _listenerId = GetEngine().GetMessenger().AddListener(
        GameEvent::UPDATE_LOCAL_STORAGE_USER,
        std::function<void()>([this] { OnUpdateLocalStorageUser(); }));
}

void QualityManager::OnDestroy() {
    if (_listenerId != 0) {
        GetEngine().GetMessenger().RemoveListener(GameEvent::UPDATE_LOCAL_STORAGE_USER,
                                                  _listenerId);
        _listenerId = 0;
    }
    // Cleared only if still ours: another instance may have registered itself in Awake since, and
    // must stay reachable.
    if (_instance.Get() == this) _instance = nullptr;
}

void QualityManager::OnUpdateLocalStorageUser() {
    const int stored = App().Model().User().quality();
    VisualQuality q = VisualQuality::None;
    if (IsVisualQuality(stored)) {
        q = static_cast<VisualQuality>(stored);
    } else {
        engine::LogWarning("user record: quality {} is not a VisualQuality; using the suggestion",
                           stored);
    }
    engine::Log("userQuality : {}", VisualQualityName(q));
    engine::Log("predefinedQuality : {}", VisualQualityName(_predefinedQuality));
    if (q == VisualQuality::None) q = _predefinedQuality;
    // On a first run the suggestion ends up in the record too: nothing stored and High suggested
    // saves High, which the next load reads as the user's choice.
    SetQuality(q);
    // Sent even when SetQuality returned early because nothing changed.
    GetEngine().GetMessenger().Broadcast(GameEvent::UPDATE_DATA_QUALITY,
                                         engine::MessengerMode::DontRequireListener);
}

void QualityManager::SetQuality(VisualQuality q) {
    if (q == _currentQuality) return;
    // Set ahead of the save and the event, so a handler that reads CurrentQuality() gets the new
    // value.
    _currentQuality = q;
    User& user = App().Model().User();
    if (user.quality() != static_cast<int>(q)) {
        user.SetQuality(static_cast<int>(q));
        App().Manager().User().SaveDataToLocalStorage();
    }
    OnChangeQuality();
}

}  // namespace game

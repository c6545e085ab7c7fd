/*
 * Settles the game language when the user-record event arrives and looks texts up in it. The event
 * handler fills the supported list, checks the device language against it and hands the result to
 * SetLanguage, which updates the record and notifies subscribers. The language, the list and the
 * listener reference are static, so instances share them while one of them holds the subscription.
 */
#include "game/services/LocalizationManager.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/data/Assets.h"
#include "game/data/User.h"
#include "game/data/UserManager.h"
#include "game/flow/GameEvent.h"

namespace game {

namespace {

using engine::SystemLanguage;

// The document's text in `lang`; null where the document has no member for it.
const std::optional<std::string>* TextIn(const JSONDataLocalizationTexts& t, SystemLanguage lang) {
    // A pointer to the optional keeps two cases apart: null means no field exists for the
    // language, an empty optional means the field exists but holds no text.
    switch (lang) {
        case SystemLanguage::English:
            return &t.English;
        case SystemLanguage::Korean:
            return &t.Korean;
        case SystemLanguage::Japanese:
            return &t.Japanese;
        case SystemLanguage::ChineseSimplified:
            return &t.ChineseSimplified;
        case SystemLanguage::ChineseTraditional:
            return &t.ChineseTraditional;
        case SystemLanguage::French:
            return &t.French;
        case SystemLanguage::German:
            return &t.German;
        case SystemLanguage::Spanish:
            return &t.Spanish;
        case SystemLanguage::Italian:
            return &t.Italian;
        case SystemLanguage::Portuguese:
            return &t.Portuguese;
        case SystemLanguage::Russian:
            return &t.Russian;
        default:
            return nullptr;
    }
}

}  // namespace

engine::Event<> LocalizationManager::OnChangeLanguage;
SystemLanguage LocalizationManager::_currentLanguage = SystemLanguage::Unknown;
std::vector<SystemLanguage> LocalizationManager::supportLanguage;
engine::Ref<LocalizationManager> LocalizationManager::_listener;

// Leaves _listener alone, so a live instance stays subscribed across the reset.
void LocalizationManager::ResetLanguageState() {
    _currentLanguage = SystemLanguage::Unknown;
    supportLanguage.clear();
    OnChangeLanguage.Clear();
}

void LocalizationManager::Awake() {
    // A later instance leaves here with _listenerId still 0, which turns its OnDestroy into a
    // no-op.
    if (_listener.Get()) return;
    _listener = this;
    _listenerId = GetEngine().GetMessenger().AddListener(
        GameEvent::UPDATE_LOCAL_STORAGE_USER,
        std::function<void()>([this] { OnUpdateLocalStorageUser(); }));
}

void LocalizationManager::OnDestroy() {
    if (_listenerId == 0) return;
    // The callback captures this, so the subscription has to end before the object does.
    GetEngine().GetMessenger().RemoveListener(GameEvent::UPDATE_LOCAL_STORAGE_USER, _listenerId);
    _listenerId = 0;
    if (_listener.Get() == this) _listener = nullptr;
}

void LocalizationManager::OnUpdateLocalStorageUser() {
    // Must run before the check below, which searches this list; with an empty list every device
    // language would become English.
    SetSupportLanguage();
    SystemLanguage lang = App().Platform().Device().language;
    if (!IsSupportLanguage(lang)) lang = SystemLanguage::English;
    SetLanguage(lang);
}

void LocalizationManager::SetSupportLanguage() {
    const JSONDataLocalization& data = App().Model().Assets().Localization();
    for (const std::string& name : data.supportLanguage) {
        const std::optional<SystemLanguage> lang = engine::SystemLanguageFromName(name);
        if (!lang) {
            // A data error; the remaining names still count.
            engine::LogError(
                "localization document '{}': supportLanguage entry '{}' is not a "
                "language name; skipped",
                data.name, name);
            continue;
        }
        // Drops repeated names, and on a repeated event keeps languages already listed from being
        // added twice.
        if (!IsSupportLanguage(*lang)) supportLanguage.push_back(*lang);
    }
}

bool LocalizationManager::IsSupportLanguage(SystemLanguage lang) const {
    return std::find(supportLanguage.begin(), supportLanguage.end(), lang) != supportLanguage.end();
}

void LocalizationManager::SetLanguage(SystemLanguage lang) {
    if (lang == _currentLanguage) return;
    // Set before the event is raised, so a handler that calls GetText already reads the new
    // language.
    _currentLanguage = lang;
    User& user = App().Model().User();
    // A matching record skips the save but not the event: on the first load the language still
    // moves away from Unknown.
    if (user.language() != static_cast<int>(lang)) {
        user.SetLanguage(static_cast<int>(lang));
        App().Manager().User().SaveDataToLocalStorage();
    }
    OnChangeLanguage.Invoke();
}

std::string LocalizationManager::GetText(LocalizationDataGroup group, std::string_view id) const {
    const JSONDataLocalization& data = App().Model().Assets().Localization();
    for (const JSONDataLocalizationElement& element : data.Group(group)) {
        if (element.id != id) continue;
        // With Korean current and only an English text present, the first pass finds an empty
        // optional and the second returns the English one. While the language is Unknown, TextIn
        // gives null and English is used as well.
        for (SystemLanguage lang : {_currentLanguage, SystemLanguage::English}) {
            const std::optional<std::string>* text = TextIn(element.text, lang);
            if (text && *text) return **text;
        }
        // The first element with this id decides; a later duplicate is not consulted.
        break;
    }
    // Without a document every text is missing; that was said once when it failed to load.
    static const JSONDataLocalization kNoDocument;
    if (!(data == kNoDocument))
        engine::LogWarning("localization document '{}': no text for '{}' in group {}", data.name,
                           id, static_cast<int>(group));
    return std::string(id);
}

}  // namespace game

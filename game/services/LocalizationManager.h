// LocalizationManager: chooses the game's language once the user record has been loaded (the
// device's language when the localization document supports it, else English), keeps the choice
// in the user record and tells listening screens; it also looks texts up in the current language.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Messenger.h"
#include "engine/core/Object.h"
#include "engine/platform/DeviceInfo.h"
#include "game/app/Element.h"
#include "game/data/JSONDataLocalization.h"

namespace game {

class LocalizationManager : public Element {
public:
    /// Raised after the language changed. Shared by every instance, like the language state.
    static engine::Event<> OnChangeLanguage;

    /// The language in use; Unknown until the user record has been loaded.
    static engine::SystemLanguage CurrentLanguage() { return _currentLanguage; }
    /// The document's languages, without duplicates, in document order.
    static const std::vector<engine::SystemLanguage>& SupportLanguage() { return supportLanguage; }
    /// Returns the shared language state and OnChangeLanguage to their initial values, as at the
    /// start of a process; for a relaunch inside one process (tests).
    static void ResetLanguageState();

    /// The first live instance listens to "updateLocalStorageUser"; later ones do not.
    void Awake() override;
    /// Stops listening when this instance is the listener.
    void OnDestroy() override;

    /// Settles the language: supported list, device language (English when unsupported), then
    /// SetLanguage.
    void OnUpdateLocalStorageUser();
    /// Rebuilds the supported list from Assets.Localization. A name that is no language name is
    /// logged as a data error and skipped.
    void SetSupportLanguage();
    bool IsSupportLanguage(engine::SystemLanguage lang) const;
    /// Makes `lang` current; stores and saves it in the user record when the record differs, then
    /// raises OnChangeLanguage. Nothing happens when `lang` is already current.
    void SetLanguage(engine::SystemLanguage lang);

    /// The text `id` of `group` in the current language, falling back to English when the
    /// document has none in that language. An unknown id (or no text at all) is logged as a
    /// warning and returns the id itself, so a screen still shows something.
    std::string GetText(LocalizationDataGroup group, std::string_view id) const;

private:
    static engine::SystemLanguage _currentLanguage;
    static std::vector<engine::SystemLanguage> supportLanguage;
    static engine::Ref<LocalizationManager> _listener;  // the instance subscribed, while alive

    engine::ListenerId _listenerId = 0;  // non-zero while this instance listens
};

}  // namespace game

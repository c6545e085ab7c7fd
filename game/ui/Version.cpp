#include "game/ui/Version.h"

#include "engine/runtime/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/BaseApplication.h"
#include "game/ui/TrackedBundleVersion.h"

namespace game {

std::string Version::Label() {
    // The engine is built with the project, so its version is the project's build version.
    return std::string("<color=#6E6E6EFF>") + BLOBROAD_VERSION + "</color>\r\nver  " +
           std::string(TrackedBundleVersion::Current().version);
}

void Version::Start() {
    _text = GetComponent<engine::Text>();
    if (_text) _text->SetText(Label());
    // Every build of ours runs on a device (there is no editor), so a development build is placed
    // higher, clear of the development overlay.
    if (auto* rect = GetComponent<engine::RectTransform>())
        rect->anchoredPosition.y = App().Platform().Device().developmentBuild ? 45.0f : 30.0f;
}

}  // namespace game

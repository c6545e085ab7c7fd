// QualityManager: settles the current visual quality (the user's stored choice, else the device's
// suggestion) and stores it in the user record.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Messenger.h"
#include "engine/core/Object.h"
#include "game/app/Element.h"
#include "game/ui/VisualQuality.h"

namespace game {

class QualityManager : public Element {
public:
    /// Raised when the current quality changes.
    engine::Event<> OnChangeQuality;

    static VisualQuality CurrentQuality() { return _currentQuality; }
    /// The device's suggestion, written by LayoutManager before the user record loads.
    static VisualQuality PredefinedQuality() { return _predefinedQuality; }
    static void SetPredefinedQuality(VisualQuality q) { _predefinedQuality = q; }
    /// The registered instance, or null.
    static QualityManager* Instance() { return _instance.Get(); }
    /// Back to the process start values (None, High), for a fresh run in tests.
    static void ResetQualityState();

    /// Makes `q` current; stores and saves it in the user record when it differs from the stored
    /// one, and raises OnChangeQuality. Does nothing when `q` is already current.
    void SetQuality(VisualQuality q);
    /// Applies the stored quality (the suggestion when none is stored), then broadcasts
    /// "updateDataQuality".
    void OnUpdateLocalStorageUser();

    void Awake() override;
    void OnDestroy() override;

private:
    static VisualQuality _currentQuality;
    static VisualQuality _predefinedQuality;
    static engine::Ref<QualityManager> _instance;
    engine::ListenerId _listenerId = 0;
};

}  // namespace game

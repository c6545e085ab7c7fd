// ScoreScreen: the floating score labels of a play. Each time score points are earned it takes a
// "ScorePopup" label from the object pool, places it 2.2 units above the hit anchor (projected
// through the main camera into the screen's container), and lets it grow, rise and fade with a
// random delay of up to 0.5 s; the label goes back to the pool when its rise ends.
//
// The anchor is the object that the scoring projectile hit: whoever scores sets it first with
// SetHitAnchor. Without one (never set, or destroyed since) a hit shows no label and logs nothing,
// since a label with no place to stand would only float in the screen's corner.
#pragma once

#include "engine/core/Object.h"
#include "game/ui/BasicScreen.h"

namespace engine {
class SceneObject;
}

namespace game {

class ScoreScreen : public BasicScreen {
public:
    /// The label's font size, canvas units, and its time factor for `point` points: 100 points
    /// (after rounding halves to even) give the large label at twice the durations.
    struct LabelStyle {
        int points = 0;
        float fontSize = 40;
        float timeFactor = 1;
    };
    static LabelStyle StyleFor(float point);

    /// The object above which the next labels appear (may be null).
    void SetHitAnchor(engine::SceneObject* anchor) { _hitAnchor = anchor; }
    engine::SceneObject* HitAnchor() const { return _hitAnchor.Get(); }

    /// A hit scored `point`: a floating "+N" label over the hit anchor.
    void OnUpdateScorePoint(float point);
    /// Score points received (for inspection and tests).
    int ReceivedCount() const { return _received; }

    /// Fades in over 0.5 s (InQuad), then takes input.
    void Show() override;
    /// Fades out over 0.2 s (InOutQuad); labels in flight finish their rise.
    void Hide() override;

private:
    engine::Ref<engine::SceneObject> _hitAnchor;
    int _received = 0;
};

}  // namespace game

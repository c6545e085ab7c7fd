// SuccessScreen: closes a won play: a title, the score counted up over confetti and a CONTINUE
// button that moves on to the next level. The back key does the same while the screen is shown.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/flow/IBackKey.h"
#include "game/ui/BasicScreen.h"

namespace engine {
class Button;
class ParticleSystem;
class Text;
}  // namespace engine

namespace game {

class SuccessScreen : public BasicScreen, public IBackKey {
public:
    /// The screen's parts, set by the scene builder; each may be null.
    struct Parts {
        engine::Button* buttonContinue = nullptr;
        engine::ParticleSystem* effectConfetti = nullptr;
        engine::Text* textScore = nullptr;
        engine::Text* textTitle = nullptr;         // localized
        engine::Text* textContinue = nullptr;      // the button's label, localized
        engine::Text* textScoreCaption = nullptr;  // over the score, localized
    };
    void SetParts(const Parts& parts);

    /// The score currently displayed (the record's total score times 10 once counted up).
    float TotalScore() const { return _totalScore; }

    void Generate() override;
    /// Holds the back key and listens to the button.
    void Register() override;
    void UnRegister() override;
    /// Plays the confetti, fades in over 0.5 s (InQuad) and counts the score up over 1 s, with a
    /// tick sound at each tenth of the way.
    void Show() override;
    /// Fades out over 0.2 s (OutQuad) and stops the confetti.
    void Hide() override;
    void SetText() override;

    /// The same as the button, without its log line.
    bool PressBackKey() override;

private:
    /// Logs "Continue!!!", then moves on.
    void Continue();
    /// Clears the confetti, advances the level by one and returns home.
    void MoveOn();
    void ShowScore(float score);
    /// The count-up's tick sound each time the shown score passes another tenth of the target.
    void TickScore(float score);

    engine::Ref<engine::Button> _buttonContinue;
    engine::Ref<engine::ParticleSystem> _effectConfetti;
    engine::Ref<engine::Text> _textScore;
    engine::Ref<engine::Text> _textTitle;
    engine::Ref<engine::Text> _textContinue;
    engine::Ref<engine::Text> _textScoreCaption;
    float _totalScore = 0;
    float _countTarget = 0;
    int _countTicks = 0;                    // tenths of the target passed so far
    engine::EventId _continueListener = 0;  // non-zero while registered
    engine::Tween _countTween;              // the score count-up
};

}  // namespace game

/*
 * Runs the screen shown after a won play. Show starts a one-second tween whose callback hands each
 * value first to ShowScore, which stores and prints it, and then to TickScore, which measures it
 * against _countTarget and _countTicks; both are therefore set before the tween starts. Register
 * and UnRegister pair up the back key and the button listener. Either input ends in MoveOn, which
 * advances the level before it asks for the home mode.
 */
#include "game/ui/SuccessScreen.h"

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/flow/BackKeyManager.h"
#include "game/flow/EventManager.h"
#include "game/flow/Game.h"
#include "game/ui/NumberFormat.h"
#include "game/ui/SoundCategory.h"

namespace game {

namespace {
constexpr int COUNT_TICKS = 10;  // tick sounds over the count-up
}  // namespace

void SuccessScreen::SetParts(const Parts& parts) {
    _buttonContinue = parts.buttonContinue;
    _effectConfetti = parts.effectConfetti;
    _textScore = parts.textScore;
    _textTitle = parts.textTitle;
    _textContinue = parts.textContinue;
    _textScoreCaption = parts.textScoreCaption;
}

void SuccessScreen::Generate() {
    if (engine::ParticleSystem* confetti = _effectConfetti.Get()) confetti->Stop(true, true);
}

void SuccessScreen::Register() {
    BasicScreen::Register();
    App().Manager().BackKey().Push(this);
    // A non-zero id means the listener is already attached, so a second Register in a row does not
    // make one press advance two levels.
    if (engine::Button* button = _buttonContinue.Get(); button && _continueListener == 0)
        _continueListener = button->onClick.Add([this] { Continue(); });
}

void SuccessScreen::UnRegister() {
    BasicScreen::UnRegister();
    App().Manager().BackKey().Pop(this);
    if (engine::Button* button = _buttonContinue.Get(); button && _continueListener != 0)
        button->onClick.Remove(_continueListener);
    // Cleared even when the button is gone, so a later Register can attach afresh.
    _continueListener = 0;
}

void SuccessScreen::Show() {
    // A repeated call while the screen is shown leaves the running count alone.
    if (IsView()) return;
    BasicScreen::Show();
    ShowScore(0);
    if (engine::ParticleSystem* confetti = _effectConfetti.Get()) confetti->Play();
    FadeContainer(1, 0.5f, engine::Ease::InQuad);
    // A total score of 37 counts up to 370.
    const float target = static_cast<float>(App().Model().Game().TotalScore() * 10);
    // A count still running from an earlier show starts over.
    _countTween.Kill();
    _countTarget = target;
    _countTicks = 0;
    _countTween = Tweens().Float(0, target, 1, [this](float value) {
        ShowScore(value);
        TickScore(value);
    });
    _countTween.SetEase(engine::Ease::Linear).SetTarget(this);
}

void SuccessScreen::Hide() {
    if (!IsView()) return;
    BasicScreen::Hide();
    FadeContainer(0, 0.2f, engine::Ease::OutQuad);
    if (engine::ParticleSystem* confetti = _effectConfetti.Get()) confetti->Stop();
}

void SuccessScreen::SetText() {
    if (engine::Text* title = _textTitle.Get())
        title->SetText(GetText(LocalizationDataGroup::Result, "title_success"));
    if (engine::Text* label = _textContinue.Get())
        label->SetText(GetText(LocalizationDataGroup::Result, "button_continue"));
    if (engine::Text* caption = _textScoreCaption.Get())
        caption->SetText(GetText(LocalizationDataGroup::Result, "score_caption"));
}

bool SuccessScreen::PressBackKey() {
    MoveOn();
    return true;
}

void SuccessScreen::Continue() {
    engine::Log("Continue!!!");
    MoveOn();
}

void SuccessScreen::MoveOn() {
    if (engine::ParticleSystem* confetti = _effectConfetti.Get()) confetti->Clear();
    Game& game = App().Model().Game();
    game.SetCurrentLevel(game.CurrentLevel() + 1);
    App().Manager().Event().OnGameModeHome();
}

void SuccessScreen::TickScore(float score) {
    // A zero target has no tenths to pass, and the division below would be by zero.
    if (_countTarget <= 0) return;
    // The cast drops the fraction: with a target of 370, a score of 100 gives 2 and a score of 120
    // gives 3.
    const int ticks = static_cast<int>(score / _countTarget * COUNT_TICKS);
    // A long frame that crosses several tenths at once plays one sound, as the counter jumps
    // straight to the newest tenth.
    if (ticks <= _countTicks) return;
    _countTicks = ticks;
    App().Manager().PlaySound(SoundCategory::EffectScoreTick);
}

void SuccessScreen::ShowScore(float score) {
    _totalScore = score;
    if (engine::Text* text = _textScore.Get()) text->SetText(NumberFormat::N0(score));
}

}  // namespace game

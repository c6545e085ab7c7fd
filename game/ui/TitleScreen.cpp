/*
 * Shows the title with its version text and a loading bar that runs on a timer and measures no
 * loading. The bar starts from the callback handed to the fade-in, not from Show itself, and Hide
 * stops its tween through the image it acts on.
 */
#include "game/ui/TitleScreen.h"

#include <string>

#include "engine/tween/TweenEngine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/ui/TrackedBundleVersion.h"

namespace game {

void TitleScreen::SetParts(const Parts& parts) {
    _imageTitle = parts.imageTitle;
    _imageLoadingProgressbar = parts.imageLoadingProgressbar;
    _textVersion = parts.textVersion;
}

void TitleScreen::Generate() {
    if (engine::Image* bar = _imageLoadingProgressbar.Get()) bar->fillAmount = 0;
}

void TitleScreen::Show() {
    if (IsView()) return;
    BasicScreen::Show();
    FadeContainer(1, 0.4f, engine::Ease::InQuad, 0, [this] { ProgressAnimation(); });
    if (engine::Text* text = _textVersion.Get())
        text->SetText("V." + std::string(TrackedBundleVersion::Current().version));
}

void TitleScreen::ProgressAnimation() {
    engine::Image* bar = _imageLoadingProgressbar.Get();
    if (!bar) return;
    // Ends a fill still running, so that two tweens do not write the same fillAmount.
    Tweens().Kill(bar);
    bar->fillAmount = 0;
    engine::ui_tween::Fill(Tweens(), bar, 1, 1).SetEase(engine::Ease::OutQuad);
}

void TitleScreen::Hide() {
    if (!IsView()) return;
    BasicScreen::Hide();
    StopAllRoutines();
    FadeContainer(0, 0.2f, engine::Ease::OutQuad);
    if (engine::Image* bar = _imageLoadingProgressbar.Get()) Tweens().Kill(bar);
}

}  // namespace game

/*
 * Shows the current level in a pill whose size and colour follow the game state. Show and Hide
 * drive the fades, and SetData takes the level and the mode from the Game record and writes label,
 * colour and sizes. The sizes pass in a chain, from text to pill to outline, with the last step
 * put off to the end of the frame.
 */
#include "game/ui/LevelProgressScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/BaseApplication.h"
#include "game/app/Model.h"
#include "game/app/RoutineExtention.h"
#include "game/flow/Game.h"
#include "game/ui/NumberFormat.h"

namespace game {
namespace {

// Room around the label inside its pill, canvas units.
constexpr engine::Vector2 kLabelPadding{62, 24};

}  // namespace

void LevelProgressScreen::SetParts(const Parts& parts) {
    _imageCurrentLevel = parts.imageCurrentLevel;
    _imageLevelOutline = parts.imageLevelOutline;
    _textCurrentLevel = parts.textCurrentLevel;
}

engine::Color LevelProgressScreen::ColorFor(GameMode mode) {
    switch (mode) {
        case GameMode::Home:
        case GameMode::Play:
        case GameMode::EndSuccess:
            return engine::Color::Rgb8(81, 132, 248);
        case GameMode::EndFail:
            return engine::Color::Rgb8(93, 93, 93);
        default:
            return engine::Color::Black();
    }
}

// The word is fixed but the digits follow the language: 1234 reads "LEVEL 1,234" in English and
// "LEVEL 1.234" in German.
std::string LevelProgressScreen::LabelFor(int level) {
    return "LEVEL " + NumberFormat::N0(level);
}

void LevelProgressScreen::Show() {
    // A repeated call while shown would otherwise restart the fade.
    if (IsView()) return;
    BasicScreen::Show();
    IsDataDirtyFlag = true;
    FadeContainer(1, 0.5f, engine::Ease::InQuad);
}

void LevelProgressScreen::Hide() {
    if (!IsView()) return;
    BasicScreen::Hide();
    FadeContainer(0, 0.2f, engine::Ease::OutQuad);
}

void LevelProgressScreen::SetData() {
    engine::Text* text = _textCurrentLevel.Get();
    if (!text) return;
    const Game& game = App().Model().Game();
    const engine::Color color = ColorFor(game.CurrentGameMode());
    if (engine::SceneObject* parent = text->Owner().Parent()) parent->SetActive(true);
    // Has to precede the PreferredSize call below, or the pill would be measured from the previous
    // label. A label of 200 x 50 makes a pill of 262 x 74.
    text->SetText(LabelFor(game.CurrentLevel()));
    text->color = color;
    if (engine::Image* outline = _imageLevelOutline.Get()) outline->color = color;

    // The pill follows the label's laid-out size; the outline takes the pill's size once the
    // frame's layout is done.
    engine::Image* pill = _imageCurrentLevel.Get();
    if (!pill) return;
    if (auto* rect = pill->GetRectTransform())
        rect->sizeDelta = text->PreferredSize() + kLabelPadding;
    // The references are looked up again inside the routine, because either image may have been
    // destroyed by the time it resumes.
    StartRoutine(RoutineExtention::Then(engine::WaitForEndOfFrame{}, [this] {
        engine::Image* image = _imageCurrentLevel.Get();
        engine::Image* outline = _imageLevelOutline.Get();
        if (!image || !outline) return;
        auto* from = image->GetRectTransform();
        auto* to = outline->GetRectTransform();
        if (from && to) to->sizeDelta = from->sizeDelta;
    }));
}

}  // namespace game

// ButtonHandler: press feedback for a button. On pointer down it colours the button's image and its
// content with the pressed colours, shrinks (or grows) to pressedSize and plays the button sound;
// on pointer up it restores the normal colours and size and gives a light haptic tap. Nothing
// happens while the button is not interactable (its flag, its component, its object or a canvas
// group above). Sits on the button's object, next to its Button and Image.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "game/app/Element.h"

namespace engine {
class Button;
class Graphic;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class ButtonHandler : public Element,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
public:
    /// Root whose graphics and texts are recoloured on press (usually the button's object).
    engine::RectTransform* target = nullptr;
    engine::Vector2 nomalSize{1, 1};    // scale when released
    engine::Vector2 pressedSize{1, 1};  // scale when pressed
    engine::Color nomalContentColor = engine::Color::White();
    engine::Color pressedContentColor = engine::Color::White();
    engine::Color nomalBgColor = engine::Color::White();
    engine::Color pressedBgColor = engine::Color::White();
    /// Graphics under `target` that keep their colour.
    std::vector<engine::Graphic*> ignoreMaskableGraphic;
    /// Texts under `target` that keep their colour.
    std::vector<engine::Text*> ignoreTextGraphic;

    /// Caches the Button and Image on this object.
    void Awake() override;
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

    /// Kills the scale tweens of this object and tweens its scale to `size` over 0.15 s (OutQuad).
    void SetSize(const engine::Vector2& size);
    /// Colours every active graphic under `target` except the target's own, the ignored ones and
    /// the texts; then every active text under `target` except the ignored texts.
    void SetColor(const engine::Color& color);

protected:
    /// The press sound (SoundCategory::ButtonDown), when the sound manager exists.
    virtual void PlayPressSound();
    /// The release haptic (a light impact).
    virtual void TriggerReleaseHaptic();

private:
    bool Usable() const;

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _image;
};

}  // namespace game

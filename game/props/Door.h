// Door: a wall across the road that opens after six contacts. Its centre panel sinks a fifth of
// the way per contact (from the second on), the buttons in front are pressed deeper and flash,
// and the digits on both side panels count down from "5"; after the sixth contact the centre is
// fully down and, 1.8 s later, the side panels drop too. The button material's outline pulses
// while the door waits. Contacts come from CollisionListener relays on the centre and the buttons;
// a bullet hitting the centre does not count.
#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "game/app/Element.h"
#include "game/props/IColliderCollisionListener.h"

namespace game {

class Door : public Element, public IColliderCollisionListener {
public:
    static constexpr int MAX_HIT = 5;
    static constexpr float CENTER_DEPTH = -2;      // centre local Y when fully open, metres
    static constexpr float SIDE_DEPTH = -2.19f;    // side panels' local Y once dropped, metres
    static constexpr float SIDE_DELAY = 1.8f;      // game seconds after the last step
    static constexpr float OUTLINE_PULSE = 3;      // "_OutlineWidth" at the pulse's peak
    static constexpr float OUTLINE_PERIOD = 0.2f;  // seconds each way

    // Editor values (set by the door builder).
    engine::Ref<engine::SceneObject> _center;
    engine::Ref<engine::SceneObject> _side;
    engine::Ref<engine::SceneObject> _buttons;
    engine::Ref<engine::SceneObject> _numbersLeft;
    engine::Ref<engine::SceneObject> _numbersRight;
    std::shared_ptr<engine::Material> _materialButton;

    /// Shows the count and starts the outline pulse.
    void Start() override;
    /// Resets the button material.
    void OnDisable() override;

    /// A contact on the centre or a button: one step of the door (see the class comment).
    void OnHitEnter(const engine::Collision& other, engine::Collider& sender) override;
    void OnHitStay(const engine::Collision& /*other*/, engine::Collider& /*sender*/) override {}

    /// The button material's colour at rest and while pressed: RGBA (255, 192, 0, 255).
    static engine::Color ButtonColor() { return engine::Color::Rgb8(255, 192, 0); }
    /// The colour of a press's flash: RGBA (253, 251, 0, 255).
    static engine::Color FlashColor() { return engine::Color::Rgb8(253, 251, 0); }

private:
    /// Exactly the digit objects named 5 - _hitCount are active under both number holders.
    void Refresh();
    void PushButtons();
    /// Kills the material's tweens, its colour back to ButtonColor and its outline to 0.
    void ResetButtonMaterial();

    int _hitCount = 0;
    float _progress = 0;  // 0 closed .. 1 open
    engine::Tween _pulseTween, _flashTween;
};

}  // namespace game

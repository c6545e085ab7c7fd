// Bullet: a projectile of one side (Hero or Enemy), a pooled object with a dynamic rigid body and a
// sphere collider. Go sends it off in a straight line without gravity; its first contact with
// anything returns it to the object pool 1 s of game time later (it falls from then on). A Hero
// bullet scores on what it hits: a name containing "Block" gives 10 points and a light haptic,
// "Board" 100 points, a heavy haptic and a short bullet time (both for a name with both); the hit
// object becomes the score label's anchor and, with a rigid body, gets an impulse of (0, 0, 80).
// Each object scores once per flight, however often the spent bullet touches it again. A bullet
// that meets nothing goes back to the pool after LIFETIME.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/app/Element.h"
#include "game/level/CharacterType.h"

namespace engine {
struct Collision;
class SceneObject;
}  // namespace engine

namespace game {

class Bullet : public Element {
public:
    static constexpr float BLOCK_POINTS = 10;
    static constexpr float BOARD_POINTS = 100;
    static constexpr float HIT_IMPULSE = 80;    // N·s along world +Z
    static constexpr float RETURN_SECONDS = 1;  // game seconds from the first contact
    static constexpr float LIFETIME = 3;        // game seconds of flight without a contact
    static constexpr float SPEED = 20;          // m/s
    static constexpr float RADIUS = 0.15f;      // metres
    // A board hit slows the world briefly: to this scale, then back (real seconds).
    static constexpr float BULLET_TIME_SCALE = 0.3f;
    static constexpr float BULLET_TIME_IN = 0.1f;
    static constexpr float BULLET_TIME_OUT = 0.6f;

    CharacterType Type() const { return _characterType; }
    void SetType(CharacterType type) { _characterType = type; }

    /// Flies along `direction` (normalised here) at `speed` m/s, without gravity.
    void Go(const engine::Vector3& direction, float speed = SPEED);
    /// Whether its return to the pool is scheduled (a contact happened).
    bool IsReturning() const { return _returning; }

    /// Drops any schedule left from the last flight (the pool re-activates it).
    void OnEnable() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    /// The points a Hero bullet earns on an object named `name` (0 when neither substring).
    static float PointsFor(std::string_view name);

private:
    void ReturnAfter(float seconds);
    void Score(engine::SceneObject& other);

    CharacterType _characterType = CharacterType::Hero;
    bool _returning = false;  // a contact scheduled the return
    static constexpr size_t SCORED_ROOM = 8;
    std::vector<engine::Ref<engine::SceneObject>> _scored;  // hit and scored this flight
    engine::RoutineHandle _lifetime;  // the return of a flight that meets nothing
};

}  // namespace game
